// The autostart rule of a program and an array's variable letter; which
// entries carry a FileHeader is tested with export_verdict (export_test.cpp).
#include <gtest/gtest.h>
#include "image/file_header.h"

namespace {

TEST(ProgramStartsItself, when_the_line_number_is_below_0x4000)
{
    struct Case { uint16_t autostart_line; bool starts; };
    const Case cases[] = {{0, true}, {10, true}, {9999, true}, {0x3FFF, true},
                          {0x4000, false}, {0x8000, false}, {0xFFFF, false}, {0x40FF, false}};
    for (const Case& c : cases) {
        uint8_t header[FILE_HEADER_SIZE] = {};
        header[AUTOSTART_LINE] = uint8_t(c.autostart_line);
        header[AUTOSTART_LINE + 1] = uint8_t(c.autostart_line >> 8);
        EXPECT_EQ(program_starts_itself(header), c.starts) << c.autostart_line;
    }
}

// The letters a Spectrum stores for DIM s(), DIM n$() and the extremes of the 5 bits.
TEST(ArrayVariableLetter, comes_from_the_low_five_bits_of_the_high_address_byte)
{
    struct Case { uint8_t high_byte; char letter; };
    const Case cases[] = {{0x93, 's'}, {0xCE, 'n'}, {0x81, 'a'}, {0xDA, 'z'}, {0x41, 'a'}, {0xC1, 'a'}};
    for (const Case& c : cases) {
        uint8_t header[FILE_HEADER_SIZE] = {};
        header[START_ADDRESS + 1] = c.high_byte;
        EXPECT_EQ(array_variable_letter(header), c.letter) << int(c.high_byte);
    }
}

}  // namespace
