// Pixels as the bytes of a PNG file, made in memory so that the front ends
// write them through their own file layer: 8-bit RGB, or indexed (a palette
// of the colours used) for the small pictures inlined in a page. Platform-free.
#pragma once
#include <cstdint>
#include <vector>

// A 256 x 192 screen at this scale is 4096 x 3072 pixels, 36 MB before compression.
constexpr int PNG_SCALE_MAX = 16;

// The PNG file of `pixels` (width x height, screen palette indices row by row), each pixel
// a `scale` x `scale` square (1..PNG_SCALE_MAX); 8-bit RGB. Empty when the
// encoder fails.
std::vector<uint8_t> png_file(const std::vector<uint8_t>& pixels, int width, int height, int scale);

// The PNG file of `pixels` (width x height, screen palette indices row by row) as an
// indexed picture, 4 bits a pixel: a palette of the colours used, in the order they first
// appear; deflated with zlib. Empty when the sizes do not match.
std::vector<uint8_t> indexed_png_file(const std::vector<uint8_t>& pixels, int width, int height);
