// Windows-1252 bytes (a TZX's archive texts) as UTF-8: ASCII as it is, the
// codes where Windows-1252 differs from ISO 8859-1, controls as spaces, and a
// character that does not fit left out whole.
#include <gtest/gtest.h>
#include <string>
#include "text/windows_1252_text.h"

namespace {

std::string utf8_of(const std::string& bytes, int out_size = 64)
{
    char out[64];
    return windows_1252_to_utf8(reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size()), out, out_size);
}

TEST(Windows1252Text, every_range_converts_as_the_code_page_says)
{
    struct Case { std::string bytes; const char* utf8; };
    const Case cases[] = {
        {"Manic Miner", "Manic Miner"},
        {"\x80" "5", "\xE2\x82\xAC" "5"},                 // € at 0x80
        {"\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},  // “ ” at 0x93 and 0x94
        {"\x9F", "\xC5\xB8"},                             // Ÿ at 0x9F
        {"\x81\x8D\x8F\x90\x9D", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // unassigned
        {"\xA3\xA9\xE9\xFF", "\xC2\xA3\xC2\xA9\xC3\xA9\xC3\xBF"},  // £ © é ÿ, as in ISO 8859-1
        {std::string("a\x0D" "b\x00" "c\x7F", 6), "a b c "},     // controls, the line break of TZX texts too
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8_of(c.bytes), c.utf8) << c.bytes;
}

TEST(Windows1252Text, a_character_that_does_not_fit_is_left_out_whole)
{
    EXPECT_EQ(utf8_of("ab\x80", 5), "ab");  // the euro sign needs 3 bytes and the NUL 1
    EXPECT_EQ(utf8_of("ab\x80", 6), "ab\xE2\x82\xAC");
    EXPECT_EQ(utf8_of("abc", 1), "");
}

}  // namespace
