// The Spectrum's screen layout and palette, turned into pixels.
#include "view/screen_pixels.h"
#include <cstddef>

namespace {

constexpr uint32_t NORMAL_LEVEL = 0xD7;
constexpr uint32_t BRIGHT_LEVEL = 0xFF;
constexpr int ROW_BYTES = SCREEN_WIDTH / 8;
constexpr int THIRD_BYTES = SCREEN_BITMAP_SIZE / 3;

}  // namespace

uint32_t spectrum_colour(int colour, bool bright)
{
    const uint32_t level = bright ? BRIGHT_LEVEL : NORMAL_LEVEL;
    return (colour & 2 ? level << 16 : 0) | (colour & 4 ? level << 8 : 0) | (colour & 1 ? level : 0);
}

int screen_row(int offset)
{
    const int third = offset / THIRD_BYTES;
    const int pixel_line = offset / (ROW_BYTES * 8) % 8;
    const int character_row = offset / ROW_BYTES % 8;
    return third * 64 + character_row * 8 + pixel_line;
}

void draw_screen(const uint8_t* bytes, int count, int length, std::vector<uint8_t>& pixels)
{
    pixels.assign(SCREEN_WIDTH * SCREEN_HEIGHT, 0);
    const bool has_attributes = length == SCREEN_FILE_SIZE;
    for (int offset = 0; offset < SCREEN_BITMAP_SIZE; ++offset) {
        const int row = screen_row(offset);
        const int column = offset % ROW_BYTES;
        const int cell = row / 8 * ROW_BYTES + column;
        const int attribute_offset = SCREEN_BITMAP_SIZE + cell;
        const uint8_t attribute =
            has_attributes && attribute_offset < count ? bytes[attribute_offset] : BLACK_ON_WHITE;
        const bool bright = (attribute & ATTRIBUTE_BRIGHT) != 0;
        const uint8_t ink = palette_index(attribute & 7, bright);
        const uint8_t paper = palette_index(attribute >> 3 & 7, bright);
        const uint8_t byte = offset < count ? bytes[offset] : 0;
        uint8_t* out = &pixels[size_t(row) * SCREEN_WIDTH + size_t(column) * 8];
        for (int bit = 0; bit < 8; ++bit)
            out[bit] = byte & (0x80 >> bit) ? ink : paper;
    }
}
