// FileHeaders described as a tape header lister would: program with or
// without LINE, CODE with start and length, the two array kinds, other types.
#include <gtest/gtest.h>
#include "image/cartridge_image.h"
#include "text/file_header_text.h"

namespace {

TEST(DescribeFileHeader, each_file_type_in_a_spectrum_users_words)
{
    struct Case { uint8_t type; uint16_t length, start, program_length, autostart; const char* text; };
    const Case cases[] = {
        {0, 704, 23813, 704, 10, "Program LINE 10"},
        {0, 107, 23813, 107, 0, "Program LINE 0"},
        {0, 108, 23813, 102, 0x3FFF, "Program LINE 16383"},
        {0, 108, 23813, 102, 0x4000, "Program"},
        {0, 108, 23813, 102, 0x8000, "Program"},
        {3, 6912, 16384, 0xFFFF, 0xFFFF, "Bytes 16384,6912"},
        {3, 65535, 65535, 0, 0, "Bytes 65535,65535"},
        {3, 0, 0, 0, 0, "Bytes 0,0"},
        {1, 53, 0x9300, 0xFFFF, 0xFFFF, "Number array s()"},
        {2, 37, 0xCE00, 0xFFFF, 0xFFFF, "Character array n$()"},
        {2, 37, 0xDA00, 0, 0, "Character array z$()"},
        {4, 1, 2, 3, 4, "type 4"},
        {255, 1, 2, 3, 4, "type 255"},
    };
    for (const Case& c : cases) {
        const uint8_t header[FILE_HEADER_SIZE] = {
            c.type,
            uint8_t(c.length), uint8_t(c.length >> 8),
            uint8_t(c.start), uint8_t(c.start >> 8),
            uint8_t(c.program_length), uint8_t(c.program_length >> 8),
            uint8_t(c.autostart), uint8_t(c.autostart >> 8),
        };
        char text[FILE_HEADER_TEXT_BUFFER];
        EXPECT_STREQ(describe_file_header(header, text), c.text);
    }
}

}  // namespace
