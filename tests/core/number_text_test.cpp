// Decimal and hexadecimal text of numbers.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "text/number_text.h"

TEST(NumberText, DecimalHasNoLeadingZerosAndNoTerminator)
{
    struct { uint32_t value; const char* text; } cases[] = {
        {0, "0"}, {7, "7"}, {10, "10"}, {255, "255"}, {512, "512"}, {65535, "65535"},
        {130048, "130048"}, {4294967295u, "4294967295"},
    };
    for (auto c : cases) {
        char out[DECIMAL_DIGITS_MAX + 1];
        std::memset(out, '#', sizeof out);
        int n = write_decimal(out, c.value);
        EXPECT_EQ(std::string(out, size_t(n)), c.text);
        EXPECT_EQ(out[n], '#') << "wrote past its digits for " << c.value;
    }
}

TEST(NumberText, GroupedDecimalPutsACommaBeforeEachGroupOfThree)
{
    struct { uint32_t value; const char* text; } cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {43440, "43,440"}, {137400, "137,400"},
        {1000000, "1,000,000"}, {4294967295u, "4,294,967,295"},
    };
    for (auto c : cases) {
        char out[GROUPED_DECIMAL_BUFFER];
        EXPECT_STREQ(grouped_decimal(c.value, out), c.text);
    }
}

TEST(NumberText, HexDigitsAreUpperCase)
{
    const char* expected = "0123456789ABCDEF";
    for (unsigned n = 0; n < 16; ++n)
        EXPECT_EQ(hex_digit(n), expected[n]);
    EXPECT_EQ(hex_digit(0x1F), 'F') << "only the low nibble counts";
    char out[2];
    write_hex_byte(out, 0x0A);
    EXPECT_EQ(std::string(out, 2), "0A");
    write_hex_byte(out, 0xFE);
    EXPECT_EQ(std::string(out, 2), "FE");
}
