// The PNG files made of pixels: the signature and an IHDR of the scaled size,
// 8-bit RGB; scales outside 1..PNG_SCALE_MAX and mismatched pixels refused.
// (The pixels themselves are read back by ImageMagick in the command-line tests.)
#include <gtest/gtest.h>
#include <vector>
#include "view/png_file.h"

namespace {

uint32_t read_be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

TEST(PngFile, the_header_gives_the_scaled_size_in_8_bit_rgb)
{
    const std::vector<uint8_t> pixels(5 * 3, 2);  // red
    const uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (int scale : {1, 3, PNG_SCALE_MAX}) {
        SCOPED_TRACE(scale);
        const std::vector<uint8_t> png = png_file(pixels, 5, 3, scale);
        ASSERT_GT(png.size(), 33u);
        EXPECT_TRUE(std::equal(SIGNATURE, SIGNATURE + 8, png.begin()));
        EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
        EXPECT_EQ(read_be32(&png[16]), uint32_t(5 * scale));
        EXPECT_EQ(read_be32(&png[20]), uint32_t(3 * scale));
        EXPECT_EQ(png[24], 8);  // bits per sample
        EXPECT_EQ(png[25], 2);  // RGB
        EXPECT_EQ(std::string(png.end() - 8, png.end() - 4), "IEND");
    }
}

TEST(PngFile, refuses_what_it_cannot_draw)
{
    const std::vector<uint8_t> pixels(5 * 3, 0);
    EXPECT_TRUE(png_file(pixels, 5, 3, 0).empty());
    EXPECT_TRUE(png_file(pixels, 5, 3, PNG_SCALE_MAX + 1).empty());
    EXPECT_TRUE(png_file(pixels, 5, 4, 1).empty());
    EXPECT_TRUE(png_file({}, 0, 0, 1).empty());
}

}  // namespace
