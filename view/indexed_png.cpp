// Indexed PNG files written by hand over zlib: signature, IHDR, PLTE, one
// IDAT of filter-0 rows, IEND, each chunk with zlib's CRC-32. No packaged
// PNG library builds for MinGW on Debian; zlib does, for the archives too.
#include <zlib.h>
#include <algorithm>
#include <iterator>
#include "view/png_file.h"
#include "view/screen_pixels.h"

namespace {

void put_be32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

// Length, type, data, and the CRC of type and data.
void put_chunk(std::vector<uint8_t>& out, const char (&type)[5], const uint8_t* data, size_t count)
{
    put_be32(out, uint32_t(count));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + count);
    put_be32(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

}  // namespace

std::vector<uint8_t> indexed_png_file(const std::vector<uint8_t>& pixels, int width, int height)
{
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height))
        return {};
    // The screen's 16 colours, numbered again in the order the picture uses them.
    int number_of[SCREEN_PALETTE_SIZE];
    std::fill(std::begin(number_of), std::end(number_of), -1);
    std::vector<uint32_t> palette;
    std::vector<uint8_t> index(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint8_t colour = pixels[i] % SCREEN_PALETTE_SIZE;
        if (number_of[colour] < 0) {
            number_of[colour] = int(palette.size());
            palette.push_back(palette_colour(colour));
        }
        index[i] = uint8_t(number_of[colour]);
    }
    constexpr int depth = 4;  // 16 colours at most
    const size_t row_bytes = (size_t(width) + 1) / 2;
    std::vector<uint8_t> rows((row_bytes + 1) * size_t(height), 0);  // each row's filter byte 0: none
    for (int y = 0; y < height; ++y) {
        uint8_t* row = &rows[(row_bytes + 1) * size_t(y) + 1];
        const uint8_t* from = &index[size_t(y) * size_t(width)];
        for (int x = 0; x < width; ++x)
            row[x / 2] |= uint8_t(from[x] << (x % 2 == 0 ? 4 : 0));  // the leftmost pixel in the high bits
    }
    uLongf packed_size = compressBound(uLong(rows.size()));
    std::vector<uint8_t> packed(packed_size);
    // The fastest level: an index makes one for every screen it shows, and the
    // default took eight times as long for files a quarter smaller.
    if (compress2(packed.data(), &packed_size, rows.data(), uLong(rows.size()), Z_BEST_SPEED) != Z_OK)
        return {};

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put_be32(header, uint32_t(width));
    put_be32(header, uint32_t(height));
    header.insert(header.end(), {uint8_t(depth), 3, 0, 0, 0});  // colour type 3: indexed; deflate, filter 0, no interlace
    put_chunk(file, "IHDR", header.data(), header.size());
    std::vector<uint8_t> colours;
    for (uint32_t c : palette)
        colours.insert(colours.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
    put_chunk(file, "PLTE", colours.data(), colours.size());
    put_chunk(file, "IDAT", packed.data(), packed_size);
    put_chunk(file, "IEND", nullptr, 0);
    return file;
}
