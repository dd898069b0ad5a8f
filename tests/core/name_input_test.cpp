// name_from_text: typed UTF-8 names against the bytes a Spectrum stores, and
// each refusal with the character or byte it names.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "text/name_input.h"

namespace {

struct StoredCase {
    const char* text;
    const char* stored;  // the 10 bytes, written out
};

TEST(NameInput, StorableTextBecomesTenBytesPaddedWithSpaces)
{
    const StoredCase cases[] = {
        {"demo", "demo      "},
        {"ABCDEFGHIJ", "ABCDEFGHIJ"},
        {"x", "x         "},
        {" lead", " lead     "},
        {"a b", "a b       "},
        {"!~{}|\\\"'@_", "!~{}|\\\"'@_"},
        {"\xC2\xA3" "5", "\x60" "5        "},          // £ is 0x60 on a Spectrum
        {"\xC2\xA9" "1982", "\x7F" "1982     "},        // © is 0x7F
        {"\xC2\xA3\xC2\xA3\xC2\xA3\xC2\xA3\xC2\xA3\xC2\xA3\xC2\xA3\xC2\xA3\xC2\xA3\xC2\xA3",
         "\x60\x60\x60\x60\x60\x60\x60\x60\x60\x60"},  // ten characters in twenty bytes
        {"trail   ", "trail     "},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.text);
        uint8_t name[SPECTRUM_NAME_LENGTH];
        std::memset(name, 0xEE, sizeof name);
        NameInput result = name_from_text(c.text, name);
        EXPECT_EQ(result.verdict, NAME_INPUT_OK);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(name), sizeof name), std::string(c.stored, 10));
    }
}

struct RefusedCase {
    const char* text;
    NameInputVerdict verdict;
    int characters;
    int position;
    uint32_t code_point;
};

TEST(NameInput, RefusalsSayWhichCharacterOrByteAndLeaveTheNameAlone)
{
    const RefusedCase cases[] = {
        {"", NAME_INPUT_EMPTY, 0, 0, 0},
        {"   ", NAME_INPUT_EMPTY, 3, 0, 0},
        {"ABCDEFGHIJK", NAME_INPUT_TOO_LONG, 11, 0, 0},
        {"\xC2\xA3\xC2\xA3\xC2\xA3\xC2\xA3\xC2\xA3\xC2\xA3\xC2\xA3\xC2\xA3\xC2\xA3\xC2\xA3\xC2\xA3",
         NAME_INPUT_TOO_LONG, 11, 0, 0},
        {"a`b", NAME_INPUT_BAD_CHARACTER, 1, 2, 0x60},  // the backtick's code holds £
        {"tab\there", NAME_INPUT_BAD_CHARACTER, 3, 4, 0x09},
        {"\x7F", NAME_INPUT_BAD_CHARACTER, 0, 1, 0x7F},  // DEL's code holds ©
        {"caf\xC3\xA9", NAME_INPUT_BAD_CHARACTER, 3, 4, 0xE9},
        {"ab\xE2\x82\xAC", NAME_INPUT_BAD_CHARACTER, 2, 3, 0x20AC},
        {"\xF0\x9F\x98\x80", NAME_INPUT_BAD_CHARACTER, 0, 1, 0x1F600},
        {"ABCDEFGHIJK\t", NAME_INPUT_BAD_CHARACTER, 11, 12, 0x09},  // reading order: the character first
        {"a\xC3", NAME_INPUT_NOT_UTF8, 1, 2, 0},                     // cut short by the end
        {"\x80" "abc", NAME_INPUT_NOT_UTF8, 0, 1, 0},                // a lone continuation byte
        {"ab\xC0\xA0", NAME_INPUT_NOT_UTF8, 2, 3, 0},                // an overlong space
        {"\xED\xA0\x80", NAME_INPUT_NOT_UTF8, 0, 1, 0},              // a surrogate
        {"\xF4\x90\x80\x80", NAME_INPUT_NOT_UTF8, 0, 1, 0},          // beyond U+10FFFF
        {"\xFF", NAME_INPUT_NOT_UTF8, 0, 1, 0},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.text);
        uint8_t name[SPECTRUM_NAME_LENGTH];
        std::memset(name, 0xEE, sizeof name);
        NameInput result = name_from_text(c.text, name);
        EXPECT_EQ(result.verdict, c.verdict);
        EXPECT_EQ(result.characters, c.characters);
        EXPECT_EQ(result.position, c.position);
        EXPECT_EQ(result.code_point, c.code_point);
        for (uint8_t b : name)
            EXPECT_EQ(b, 0xEE);
    }
}

}  // namespace
