// tap_file_header: the FileHeader each file of a tape becomes.
#include <gtest/gtest.h>
#include "tape/tape_files.h"
#include "tests/support/tap_builder.h"

namespace {

struct HeaderCase {
    const char* what;
    uint8_t type;
    uint16_t length, parameter_1, parameter_2;
    uint8_t header[9];
};

TEST(TapeFiles, FileHeaderIsTheInverseOfTheExport)
{
    const HeaderCase cases[] = {
        {"program, LINE 10", 0, 704, 10, 704, {0, 0xC0, 0x02, 0x05, 0x5D, 0xC0, 0x02, 0x0A, 0x00}},
        {"program with variables, LINE 0", 0, 117, 0, 102, {0, 117, 0, 0x05, 0x5D, 102, 0, 0, 0}},
        {"program, LINE 0x3FFF", 0, 5, 0x3FFF, 5, {0, 5, 0, 0x05, 0x5D, 5, 0, 0xFF, 0x3F}},
        {"program, parameter 0x4000", 0, 5, 0x4000, 5, {0, 5, 0, 0x05, 0x5D, 5, 0, 0x00, 0x80}},
        {"program, parameter 0x8000", 0, 5, 0x8000, 5, {0, 5, 0, 0x05, 0x5D, 5, 0, 0x00, 0x80}},
        {"program, parameter 0xFFFF", 0, 5, 0xFFFF, 5, {0, 5, 0, 0x05, 0x5D, 5, 0, 0x00, 0x80}},
        {"CODE", 3, 6912, 16384, 32768, {3, 0x00, 0x1B, 0x00, 0x40, 0x00, 0x80, 0xFF, 0xFF}},
        {"number array s()", 1, 53, 0x9300, 0xFFFF, {1, 53, 0, 0x00, 0x93, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"character array n$()", 2, 37, 0xCE00, 0, {2, 37, 0, 0x00, 0xCE, 0, 0, 0xFF, 0xFF}},
        {"unknown type 7", 7, 1, 0x1234, 0x5678, {7, 1, 0, 0x34, 0x12, 0x78, 0x56, 0xFF, 0xFF}},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        TapFile f = {};
        f.type = c.type;
        f.length = c.length;
        f.parameter_1 = c.parameter_1;
        f.parameter_2 = c.parameter_2;
        uint8_t header[FILE_HEADER_SIZE];
        tap_file_header(f, header);
        EXPECT_EQ(Bytes(header, header + 9), Bytes(c.header, c.header + 9));
    }
}

}  // namespace
