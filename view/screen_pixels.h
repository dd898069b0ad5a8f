// A Spectrum screen file drawn as pixels: the bitmap's interleaved thirds and
// the attribute cells over them, in the Spectrum's colours. Platform-free.
#pragma once
#include <cstdint>
#include <vector>

constexpr int SCREEN_WIDTH = 256;
constexpr int SCREEN_HEIGHT = 192;
constexpr int SCREEN_BITMAP_SIZE = 6144;  // 192 rows of 32 bytes, bit 7 leftmost
constexpr int SCREEN_ATTRIBUTES_SIZE = 768;  // 24 rows of 32 cells of 8 x 8 pixels
constexpr int SCREEN_FILE_SIZE = SCREEN_BITMAP_SIZE + SCREEN_ATTRIBUTES_SIZE;

// A Bytes file of either length is a screen, whatever its start address.
constexpr bool is_screen_length(int length) { return length == SCREEN_FILE_SIZE || length == SCREEN_BITMAP_SIZE; }

// An attribute byte: ink bits 0-2, paper bits 3-5, bright bit 6, flash bit 7;
// a colour number's bit 0 is blue, bit 1 red, bit 2 green.
constexpr uint8_t ATTRIBUTE_BRIGHT = 0x40;
// What a bitmap without attributes is drawn in: black ink on white paper, as after NEW.
constexpr uint8_t BLACK_ON_WHITE = 0x38;

// 0xRRGGBB of colour 0..7, each component 0, 0xD7 or, when bright, 0xFF.
uint32_t spectrum_colour(int colour, bool bright);

// A drawn pixel is one of the 16 colours a screen can show, kept as an index:
// the colour number, plus 8 when bright. A byte a pixel keeps a screen's
// picture at 48 KB, where 0xRRGGBB would take 192 KB.
constexpr int SCREEN_PALETTE_SIZE = 16;
constexpr uint8_t palette_index(int colour, bool bright) { return uint8_t((bright ? 8 : 0) | (colour & 7)); }
// 0xRRGGBB of a palette index.
inline uint32_t palette_colour(uint8_t index) { return spectrum_colour(index & 7, (index & 8) != 0); }

// The screen row that bitmap byte `offset` (0..6143) draws: the thirds of
// 2,048 bytes, each holding pixel line 0 of its 8 character rows, then line 1, ...
int screen_row(int offset);

// `count` bytes of a screen file of `length` bytes (SCREEN_FILE_SIZE, or
// SCREEN_BITMAP_SIZE for a bitmap alone) as SCREEN_WIDTH x SCREEN_HEIGHT
// pixels, palette indices row by row. Flash is drawn in its first phase, ink as ink.
// When `count` falls short, the missing bitmap bytes draw paper and the
// missing attributes black on white.
void draw_screen(const uint8_t* bytes, int count, int length, std::vector<uint8_t>& pixels);
