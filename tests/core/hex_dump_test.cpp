// Hex dumps: rows of 16 from the start address, the characters beside as
// Spectrum text, a short last row, addresses that wrap past FFFF and offsets
// that count on.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "view/hex_dump.h"

namespace {

TEST(HexDump, rows_of_sixteen_from_the_address_with_the_characters_beside)
{
    // A small code file: a row of every kind of byte, then a short one.
    const std::vector<uint8_t> code = {
        0x00, 0x1F, 0x20, 0x41, 0x5C, 0x60, 0x7E, 0x7F, 0x80, 0x8F, 0x90, 0xA4, 0xA5, 0xFF, 0x0D, 0x7A,  //
        0x22, 0x3A, 0x21,
    };
    const std::vector<SpectrumText> expected = {
        "8000  00 1F 20 41 5C 60 7E 7F 80 8F 90 A4 A5 FF 0D 7A  .. A\\`~\x7F.......z",
        "8010  22 3A 21                                         \":!",
    };
    EXPECT_EQ(hex_dump(code.data(), int(code.size()), 0x8000, DUMP_ADDRESSES), expected);
}

TEST(HexDump, edge_cases)
{
    std::vector<uint8_t> bytes(40);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t('A' + i % 26);
    struct Case {
        int count;
        uint32_t address;
        DumpColumn column;
        std::vector<SpectrumText> lines;
        const char* what;
    };
    const Case CASES[] = {
        {0, 0x4000, DUMP_ADDRESSES, {}, "nothing: no rows"},
        {16, 0, DUMP_ADDRESSES, {"0000  41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50  ABCDEFGHIJKLMNOP"},
         "one full row"},
        {1, 0xFFFF, DUMP_ADDRESSES, {"FFFF  41                                               A"},
         "the last address"},
        {20,
         0xFFF8,
         DUMP_ADDRESSES,
         {"FFF8  41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50  ABCDEFGHIJKLMNOP",
          "0008  51 52 53 54                                      QRST"},
         "addresses past FFFF wrap to 0000, as the Z80's do"},
        {40,
         0xFFF0,
         DUMP_ADDRESSES,
         {"FFF0  41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50  ABCDEFGHIJKLMNOP",
          "0000  51 52 53 54 55 56 57 58 59 5A 41 42 43 44 45 46  QRSTUVWXYZABCDEF",
          "0010  47 48 49 4A 4B 4C 4D 4E                          GHIJKLMN"},
         "a row starting at FFFF + 1 is 0000"},
        {20,
         0xFFF8,
         DUMP_OFFSETS,
         {"0FFF8  41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50  ABCDEFGHIJKLMNOP",
          "10008  51 52 53 54                                      QRST"},
         "offsets past FFFF: five digits for all"},
        {16, 0xFFF0, DUMP_OFFSETS, {"FFF0  41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50  ABCDEFGHIJKLMNOP"},
         "offsets that stay below 10000: four digits"},
        {40,
         0x1FBF0,
         DUMP_OFFSETS,
         {"1FBF0  41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50  ABCDEFGHIJKLMNOP",
          "1FC00  51 52 53 54 55 56 57 58 59 5A 41 42 43 44 45 46  QRSTUVWXYZABCDEF",
          "1FC10  47 48 49 4A 4B 4C 4D 4E                          GHIJKLMN"},
         "a long stream's offsets"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(hex_dump(bytes.data(), c.count, c.address, c.column), c.lines);
    }
}

TEST(HexDump, characters_are_32_to_127_and_dots)
{
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i)
        all[size_t(i)] = uint8_t(i);
    const SpectrumText text = dump_characters(all.data(), 256);
    ASSERT_EQ(text.size(), 256u);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(uint8_t(text[size_t(i)]), i >= 32 && i <= 127 ? i : '.') << i;
}

}  // namespace
