// Display text in UTF-8 (the five Windows-1252 characters the formatter
// writes, cut only between characters) and typed names matched against names.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "text/utf8_name.h"

namespace {

TEST(DisplayTextToUtf8, ascii_passes_and_the_five_special_characters_convert)
{
    struct Case { const char* text; const char* utf8; };
    const Case cases[] = {
        {"demo      ", "demo      "},
        {"", ""},
        {"\xA3" "5", "\xC2\xA3" "5"},                  // £, from code 0x60
        {"\xA9", "\xC2\xA9"},                         // ©, from code 0x7F
        {"\x95\x95", "\xE2\x80\xA2\xE2\x80\xA2"},     // • •, graphics and unprintable codes
        {"\xABink 5\xBB", "\xC2\xABink 5\xC2\xBB"},   // « », around control mnemonics
        {"a\x80z", "a\xEF\xBF\xBDz"},                 // anything else cannot come from the formatter
        {"\xFF", "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        char out[NAME_UTF8_BUFFER];
        EXPECT_STREQ(display_text_to_utf8(c.text, out), c.utf8) << c.text;
    }
}

TEST(DisplayTextToUtf8, a_character_that_does_not_fit_is_left_out_whole)
{
    struct Case { int out_size; const char* utf8; };
    const Case cases[] = {{1, ""}, {3, "ab"}, {5, "ab"}, {6, "ab\xE2\x80\xA2"}, {7, "ab\xE2\x80\xA2" "c"},
                          {8, "ab\xE2\x80\xA2" "c"}};
    for (const Case& c : cases) {
        char out[16];
        std::memset(out, 'x', sizeof out);
        EXPECT_STREQ(display_text_to_utf8("ab\x95" "c", out, c.out_size), c.utf8) << c.out_size;
    }
}

TEST(DisplayTextToUtf8, the_longest_text_of_bullets_fits_the_name_buffer)
{
    std::string bullets(NAME_TEXT_MAX, '\x95');
    char out[NAME_UTF8_BUFFER];
    EXPECT_EQ(std::strlen(display_text_to_utf8(bullets.c_str(), out)), size_t(3 * NAME_TEXT_MAX));
}

TEST(NameMatches, the_name_as_listed_without_its_trailing_spaces)
{
    struct Case { const char* name; const char* typed; bool matches; };
    const Case cases[] = {
        {"demo      ", "demo", true},
        {"demo      ", "demo  ", true},
        {"demo      ", "demo      ", true},
        {"demo      ", "Demo", false},
        {"demo      ", "dem", false},
        {"demo      ", "demo x", false},
        {"demo      ", "", false},
        {" demo     ", "demo", false},       // leading spaces count
        {"a b       ", "a b", true},
        {"\xF5" "x        ", "PRINT x", true},  // a keyword token as it is listed
        {"\x60" "5        ", "\xC2\xA3" "5", true},
        {"\x60" "5        ", "\xA3" "5", false},  // Windows-1252 is not what is typed
        {"\0\0\0\0\0\0\0\0\0\0", "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2"
                                 "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2", true},
        {"          ", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(name_matches(reinterpret_cast<const uint8_t*>(c.name), c.typed), c.matches)
            << "'" << c.name << "' and '" << c.typed << "'";
}

}  // namespace
