// Screens drawn pixel by pixel: every attribute's ink and paper in known
// cells, bitmap bytes landing on the rows of the interleaved thirds, a bitmap
// alone in black on white, and a screen that stops short.
#include <gtest/gtest.h>
#include <vector>
#include "view/file_view.h"
#include "view/screen_pixels.h"

namespace {

// The eight colours as the Spectrum's manual numbers them, at the normal and
// the bright level; bright black stays black.
const uint32_t NORMAL[8] = {0x000000, 0x0000D7, 0xD70000, 0xD700D7, 0x00D700, 0x00D7D7, 0xD7D700, 0xD7D7D7};
const uint32_t BRIGHT[8] = {0x000000, 0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF, 0xFFFF00, 0xFFFFFF};

// The byte of bitmap column `column` (0..31) on screen row `row` (0..191):
// the address bits are 0 1 0 T T L L L R R R C C C C C, with T the third, L
// the pixel line within the character row and R the character row within the third.
int bitmap_offset(int column, int row)
{
    return (row >> 6) << 11 | (row & 7) << 8 | (row >> 3 & 7) << 5 | column;
}

uint32_t pixel(const std::vector<uint8_t>& pixels, int x, int y) { return palette_colour(pixels[size_t(y) * SCREEN_WIDTH + x]); }

// A screen whose cell k (0..255: the first 8 character rows, left to right)
// holds attribute k, so that every ink, paper, bright and flash comes once;
// each pixel line of those cells is 0xF0, four ink pixels then four paper.
// The cells below hold attribute 0 over an empty bitmap: black.
std::vector<uint8_t> every_attribute_screen()
{
    std::vector<uint8_t> screen(SCREEN_FILE_SIZE, 0);
    for (int k = 0; k < 256; ++k) {
        const int column = k % 32;
        const int character_row = k / 32;
        screen[SCREEN_BITMAP_SIZE + k] = uint8_t(k);
        for (int line = 0; line < 8; ++line)
            screen[bitmap_offset(column, character_row * 8 + line)] = 0xF0;
    }
    return screen;
}

TEST(ScreenPixels, every_attribute_draws_its_ink_and_paper)
{
    const std::vector<uint8_t> screen = every_attribute_screen();
    std::vector<uint8_t> pixels;
    draw_screen(screen.data(), SCREEN_FILE_SIZE, SCREEN_FILE_SIZE, pixels);
    ASSERT_EQ(pixels.size(), size_t(SCREEN_WIDTH * SCREEN_HEIGHT));
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            const int cell = y / 8 * 32 + x / 8;
            uint32_t expected = 0x000000;
            if (cell < 256) {
                const uint32_t* level = cell & 0x40 ? BRIGHT : NORMAL;
                expected = x % 8 < 4 ? level[cell & 7] : level[cell >> 3 & 7];
            }
            ASSERT_EQ(pixel(pixels, x, y), expected) << "x " << x << ", y " << y << ", attribute " << cell;
        }
    }
}

// Cells of the same screen by name, the colours written out.
TEST(ScreenPixels, named_cells_show_the_colours_a_spectrum_shows)
{
    struct Cell {
        int attribute;
        const char* what;
        uint32_t ink;
        uint32_t paper;
    };
    const Cell CELLS[] = {
        {0x07, "white ink on black paper", 0xD7D7D7, 0x000000},
        {0x38, "black ink on white paper, as after NEW", 0x000000, 0xD7D7D7},
        {0x78, "bright black ink stays black on bright white", 0x000000, 0xFFFFFF},
        {0x4A, "bright red ink on bright blue paper", 0xFF0000, 0x0000FF},
        {0x8A, "flash in its first phase: red ink as ink, blue paper as paper", 0xD70000, 0x0000D7},
        {0xDE, "flash and bright: yellow ink on magenta paper", 0xFFFF00, 0xFF00FF},
        {0x21, "blue ink on green paper", 0x0000D7, 0x00D700},
        {0x2E, "yellow ink on cyan paper", 0xD7D700, 0x00D7D7},
    };
    const std::vector<uint8_t> screen = every_attribute_screen();
    std::vector<uint8_t> pixels;
    draw_screen(screen.data(), SCREEN_FILE_SIZE, SCREEN_FILE_SIZE, pixels);
    for (const Cell& c : CELLS) {
        SCOPED_TRACE(c.what);
        const int left = c.attribute % 32 * 8;
        const int top = c.attribute / 32 * 8;
        for (int y = top; y < top + 8; ++y) {
            for (int x = left; x < left + 8; ++x)
                EXPECT_EQ(pixel(pixels, x, y), x - left < 4 ? c.ink : c.paper) << "x " << x << ", y " << y;
        }
    }
}

// One byte 0x81 in an empty bitmap over black on white: exactly two ink
// pixels, the first and last of its column, on the row named.
TEST(ScreenPixels, bitmap_bytes_land_on_the_rows_of_the_interleaved_thirds)
{
    struct Case {
        int offset;
        int row;
        int column;
        const char* what;
    };
    const Case CASES[] = {
        {0, 0, 0, "the first byte: top left"},
        {31, 0, 31, "the end of the first row"},
        {32, 8, 0, "the next 32 bytes: the first line of character row 1"},
        {256, 1, 0, "256 on: the second pixel line of character row 0"},
        {0x07E0, 63, 0, "the last line of the last character row of the top third"},
        {0x0800, 64, 0, "the middle third begins"},
        {0x0925, 73, 5, "middle third, pixel line 1 of its character row 1, column 5"},
        {0x1000, 128, 0, "the bottom third begins"},
        {0x17FF, 191, 31, "the last byte: bottom right"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(screen_row(c.offset), c.row);
        std::vector<uint8_t> screen(SCREEN_FILE_SIZE, 0);
        for (int i = SCREEN_BITMAP_SIZE; i < SCREEN_FILE_SIZE; ++i)
            screen[i] = BLACK_ON_WHITE;
        screen[c.offset] = 0x81;
        std::vector<uint8_t> pixels;
        draw_screen(screen.data(), SCREEN_FILE_SIZE, SCREEN_FILE_SIZE, pixels);
        int inked = 0;
        for (int y = 0; y < SCREEN_HEIGHT; ++y) {
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                const bool ink = y == c.row && (x == c.column * 8 || x == c.column * 8 + 7);
                inked += ink;
                ASSERT_EQ(pixel(pixels, x, y), ink ? 0x000000u : 0xD7D7D7u) << "x " << x << ", y " << y;
            }
        }
        EXPECT_EQ(inked, 2);
    }
}

// 6,144 bytes hold no attributes: black ink on white paper everywhere, the
// bytes after the bitmap (there are none in such a file) never read.
TEST(ScreenPixels, a_bitmap_alone_is_black_on_white)
{
    std::vector<uint8_t> bitmap(SCREEN_BITMAP_SIZE);
    for (int row = 0; row < SCREEN_HEIGHT; ++row)
        for (int column = 0; column < 32; ++column)
            bitmap[bitmap_offset(column, row)] = uint8_t(row % 2 ? 0xAA : 0x0F);
    std::vector<uint8_t> pixels;
    draw_screen(bitmap.data(), SCREEN_BITMAP_SIZE, SCREEN_BITMAP_SIZE, pixels);
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            const bool ink = y % 2 ? x % 2 == 0 : x % 8 >= 4;
            ASSERT_EQ(pixel(pixels, x, y), ink ? 0x000000u : 0xD7D7D7u) << "x " << x << ", y " << y;
        }
    }
}

// A screen file that stops short: what is missing of the bitmap is paper,
// of the attributes black on white.
TEST(ScreenPixels, a_screen_that_stops_short_draws_what_is_there)
{
    std::vector<uint8_t> screen(SCREEN_FILE_SIZE, 0xFF);
    for (int i = SCREEN_BITMAP_SIZE; i < SCREEN_FILE_SIZE; ++i)
        screen[i] = 0x16;  // yellow ink (6) on red paper (2)
    struct Case {
        int count;
        const char* what;
    };
    const Case CASES[] = {
        {SCREEN_BITMAP_SIZE + 40, "the bitmap and the first 40 attributes"},
        {1000, "part of the top third's bitmap"},
        {0, "nothing"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> pixels;
        draw_screen(screen.data(), c.count, SCREEN_FILE_SIZE, pixels);
        for (int y = 0; y < SCREEN_HEIGHT; ++y) {
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                const bool has_attribute = SCREEN_BITMAP_SIZE + y / 8 * 32 + x / 8 < c.count;
                const bool ink = bitmap_offset(x / 8, y) < c.count;
                const uint32_t expected = has_attribute ? (ink ? NORMAL[6] : NORMAL[2]) : ink ? 0x000000 : 0xD7D7D7;
                ASSERT_EQ(pixel(pixels, x, y), expected) << "x " << x << ", y " << y;
            }
        }
    }
}

}  // namespace
