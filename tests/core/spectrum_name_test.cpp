// format_spectrum_name: the table of awkward names, every keyword and control
// code with its spacing, parameters cut off by the end of the field, and the
// bounds of what is read and written.
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include "text/spectrum_name.h"

namespace {

// Expectations are written in UTF-8 as they read; the formatter writes
// Windows-1252, so the five non-ASCII characters are mapped to their bytes.
std::string cp1252(const std::string& utf8)
{
    struct { const char* utf8; char byte; } map[] = {
        {"\xC2\xA3", '\xA3'}, {"\xC2\xA9", '\xA9'}, {"\xC2\xAB", '\xAB'}, {"\xC2\xBB", '\xBB'},
        {"\xE2\x80\xA2", '\x95'},
    };
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        if (uint8_t(utf8[i]) < 0x80) {
            out += utf8[i++];
            continue;
        }
        bool known = false;
        for (auto m : map) {
            size_t n = std::strlen(m.utf8);
            if (utf8.compare(i, n, m.utf8) == 0) {
                out += m.byte;
                i += n;
                known = true;
                break;
            }
        }
        if (!known) {
            ADD_FAILURE() << "expectation holds a character with no Windows-1252 byte here";
            return out;
        }
    }
    return out;
}

std::string format(const uint8_t (&name)[10])
{
    char text[NAME_TEXT_BUFFER];
    return format_spectrum_name(name, text);
}

// A name of `lead` followed by `fill` up to 10 bytes.
struct Name {
    uint8_t bytes[10];
};
Name name_of(std::initializer_list<uint8_t> lead, uint8_t fill)
{
    Name n;
    std::memset(n.bytes, fill, sizeof n.bytes);
    int i = 0;
    for (uint8_t b : lead)
        n.bytes[i++] = b;
    return n;
}

std::string bullets(int count)
{
    std::string s;
    for (int i = 0; i < count; ++i)
        s += "•";
    return s;
}

// ---------------------------------------------------------------------------
// The table of awkward names

struct NameCase {
    uint8_t bytes[10];
    const char* text;  // UTF-8
};

const NameCase NAME_CASES[] = {
    {{0x72, 0x75, 0x6E, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}, "run       "},
    {{0x41, 0xF5, 0x42, 0xA5, 0x43, 0xC7, 0xF9, 0x20, 0x20, 0x20}, "A PRINT BRNDC<= RANDOMIZE    "},
    {{0x60, 0x20, 0x7F, 0x00, 0x0F, 0x1F, 0x80, 0x8F, 0x90, 0xA4}, "£ ©•••«grBox»«grBox»«udgA»«udgU»"},
    {{0x10, 0x07, 0x11, 0x02, 0x16, 0x05, 0x0A, 0x17, 0x20, 0x00}, "«ink 7»«pap 2»«at 5,10»«tab 32»"},
    {{0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x16, 0x05}, "ABCDEFGH«at 5,?»"},
    {{0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x16}, "ABCDEFGHI«at ?»"},
    {{0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x10}, "ABCDEFGHI«ink ?»"},
    {{0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x17, 0x05}, "ABCDEFGH«tab 5»"},
    {{0x58, 0x06, 0xF5, 0x59, 0x09, 0xF5, 0x5A, 0x0D, 0xF5, 0x20}, "X«cma»PRINT Y«rgh»PRINT Z«ent» PRINT  "},
    {{0x58, 0x0B, 0xF5, 0x08, 0xF5, 0xD3, 0xF5, 0xC5, 0xC6, 0x41}, "X«up» PRINT «lft»PRINT OPEN # PRINT OR AND A"},
    {{0xA8, 0xA5, 0xC5, 0x20, 0xC5, 0xC7, 0xC9, 0x41, 0x42, 0x43}, "FN RND OR  OR <=<>ABC"},
    {{0x0E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x41, 0x42, 0x43, 0x44}, "«num»•••••ABCD"},
    {{0x16, 0xFF, 0xFF, 0x10, 0xFF, 0x17, 0xFF, 0xFF, 0x13, 0x09}, "«at 255,255»«ink 255»«tab 255»«brg 9»"},
    {{0xF9, 0xF9, 0xF9, 0xF9, 0xF9, 0xF9, 0xF9, 0xF9, 0xF9, 0xF9},
     "RANDOMIZE RANDOMIZE RANDOMIZE RANDOMIZE RANDOMIZE RANDOMIZE RANDOMIZE RANDOMIZE RANDOMIZE RANDOMIZE "},
    // Further edges
    {{0xF5, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}, "PRINT          "},  // keyword first: no space
    {{0x41, 0x42, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, "AB••••••••"},       // 0 is no terminator
    {{0x41, 0x80, 0xF5, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}, "A«grBox» PRINT        "},
    {{0x20, 0x80, 0xF5, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}, " «grBox»PRINT        "},
    {{0x41, 0x90, 0xF5, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}, "A«udgA» PRINT        "},
    {{0x20, 0x90, 0xF5, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}, " «udgA» PRINT        "},
    {{0xF5, 0x0D, 0xF5, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}, "PRINT «ent»PRINT        "},
    {{0x5A, 0x0D, 0xF5, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}, "Z«ent» PRINT        "},
    // Parameter bytes are numbers, never characters, keywords or further control codes.
    {{0x10, 0x41, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}, "«ink 65»        "},
    {{0x16, 0xF5, 0x16, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}, "«at 245,22»       "},
    {{0x17, 0x16, 0x10, 0x41, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}, "«tab 22»A      "},
    {{0x14, 0x00, 0x15, 0x0A, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}, "«inv 0»«ovr 10»      "},
    {{0x12, 0x64, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}, "«fls 100»        "},
    // The slot of code 15 holds spaces; it is a bullet like 0-5.
    {{0x0F, 0x05, 0x18, 0x1F, 0x01, 0x20, 0x20, 0x20, 0x20, 0x20}, "•••••     "},
    {{0x0C, 0x07, 0x0A, 0x0E, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}, "«del»«edt»«dwn»«num»      "},
    // 0x60 is the pound sign, 0x7F the copyright sign; their neighbours pass through.
    {{0x5F, 0x60, 0x61, 0x7E, 0x7F, 0x20, 0x21, 0x2F, 0x30, 0x39}, "_£a~© !/09"},
};

TEST(FormatSpectrumName, AwkwardNames)
{
    for (const NameCase& c : NAME_CASES) {
        EXPECT_EQ(format(c.bytes), cp1252(c.text)) << c.text;
    }
}

TEST(FormatSpectrumName, ReturnsTheTextBufferItWasGiven)
{
    const uint8_t name[10] = {'r', 'u', 'n', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    char text[NAME_TEXT_BUFFER];
    EXPECT_EQ(format_spectrum_name(name, text), text);
    EXPECT_STREQ(text, "run       ");
}

// ---------------------------------------------------------------------------
// Every keyword, as the one table lists it

// Codes 0xA5..0xFF in order, each with a leading space where one goes before it.
struct ListedKeyword {
    int code;
    const char* listed;
};
const ListedKeyword LISTED_KEYWORDS[] = {
#include "text/spectrum_keywords.inc"
};

const char* listed(int code) { return LISTED_KEYWORDS[code - 0xA5].listed; }

std::string keyword_text(int code) { return listed(code) + (listed(code)[0] == ' ' ? 1 : 0); }

bool takes_leading_space(int code) { return listed(code)[0] == ' '; }

// The ROM's spacing, against which the table is checked: a space before the commands and
// the word operators, none before the functions below 0xC5 nor before <=, >=, <>; a space
// after every keyword but these.
const char* const NO_TRAILING_SPACE[] = {"RND", "INKEY$", "PI", "<=", ">=", "<>", "OPEN #", "CLOSE #"};

bool has_trailing_space(const std::string& keyword)
{
    for (const char* k : NO_TRAILING_SPACE)
        if (keyword == k)
            return false;
    return true;
}

TEST(FormatSpectrumName, TheTableSpacesKeywordsAsTheRom)
{
    ASSERT_EQ(sizeof LISTED_KEYWORDS / sizeof LISTED_KEYWORDS[0], 91u);
    for (int code = 0xA5; code <= 0xFF; ++code) {
        ASSERT_EQ(LISTED_KEYWORDS[code - 0xA5].code, code);
        bool rom_spaces_before = code >= 0xC5 && code != 0xC7 && code != 0xC8 && code != 0xC9;
        EXPECT_EQ(takes_leading_space(code), rom_spaces_before) << "code " << code;
        std::string word = keyword_text(code);
        bool trailing = word.back() == ' ';
        if (trailing)
            word.pop_back();
        EXPECT_EQ(trailing, has_trailing_space(word)) << word;
    }
}

TEST(FormatSpectrumName, EveryKeywordAloneIsItsText)
{
    // Bullets after the keyword neither add spaces nor depend on needs_space.
    for (int code = 0xA5; code <= 0xFF; ++code) {
        Name n = name_of({uint8_t(code)}, 0x00);
        EXPECT_EQ(format(n.bytes), keyword_text(code) + cp1252(bullets(9))) << "code " << code;
    }
}

TEST(FormatSpectrumName, EveryKeywordAfterALetterGetsItsLeadingSpaceRule)
{
    for (int code = 0xA5; code <= 0xFF; ++code) {
        Name n = name_of({'A', uint8_t(code)}, 0x00);
        std::string expected = std::string("A") + (takes_leading_space(code) ? " " : "") + keyword_text(code);
        EXPECT_EQ(format(n.bytes), expected + cp1252(bullets(8))) << "code " << code;
    }
}

TEST(FormatSpectrumName, EveryKeywordLeavesNeedsSpaceByItsLastCharacter)
{
    // PRINT after the keyword shows needs_space: a leading space when it is set.
    for (int code = 0xA5; code <= 0xFF; ++code) {
        Name n = name_of({uint8_t(code), 0xF5}, 0x00);
        std::string k = keyword_text(code);
        std::string expected = k + (k.back() != ' ' ? " " : "") + "PRINT ";
        EXPECT_EQ(format(n.bytes), expected + cp1252(bullets(8))) << "code " << code;
    }
}

// ---------------------------------------------------------------------------
// Control codes: what each writes and what it does to needs_space.

enum SpaceEffect { CLEARS, SETS, KEEPS };

struct ControlCase {
    uint8_t code;
    const char* text;  // with parameter bytes 7 and 9 where it takes them
    int consumed;      // the code and its parameters
    SpaceEffect effect;
};

const ControlCase CONTROL_CASES[] = {
    {6, "«cma»", 1, CLEARS},     {7, "«edt»", 1, SETS},       {8, "«lft»", 1, KEEPS},
    {9, "«rgh»", 1, CLEARS},     {10, "«dwn»", 1, SETS},      {11, "«up»", 1, SETS},
    {12, "«del»", 1, SETS},      {13, "«ent»", 1, KEEPS},     {14, "«num»", 1, SETS},
    {15, "•", 1, SETS},          {16, "«ink 7»", 2, KEEPS},   {17, "«pap 7»", 2, KEEPS},
    {18, "«fls 7»", 2, KEEPS},   {19, "«brg 7»", 2, KEEPS},   {20, "«inv 7»", 2, KEEPS},
    {21, "«ovr 7»", 2, KEEPS},   {22, "«at 7,9»", 3, KEEPS},  {23, "«tab 7»", 3, CLEARS},
};

TEST(FormatSpectrumName, ControlCodesAndNeedsSpace)
{
    // Before the code: a letter (needs_space set) or a space (clear); after it, PRINT.
    for (const ControlCase& c : CONTROL_CASES) {
        for (bool before_set : {true, false}) {
            uint8_t lead = before_set ? 'A' : ' ';
            Name n = name_of({lead, c.code}, 0x00);
            if (c.consumed >= 2)
                n.bytes[2] = 7;
            if (c.consumed >= 3)
                n.bytes[3] = 9;
            n.bytes[1 + c.consumed] = 0xF5;
            bool after_set = c.effect == SETS || (c.effect == KEEPS && before_set);
            std::string expected = std::string(1, char(lead)) + c.text + (after_set ? " " : "") + "PRINT " +
                                   bullets(10 - 2 - c.consumed);
            EXPECT_EQ(format(n.bytes), cp1252(expected)) << "code " << int(c.code) << (before_set ? " after A" : " after space");
        }
    }
}

TEST(FormatSpectrumName, BulletsAndGraphicsAcrossTheirRanges)
{
    for (int code = 0; code < 256; ++code) {
        std::string expected;
        if (code <= 5 || code == 15 || (code >= 24 && code <= 31))
            expected = "•";
        else if (code >= 0x80 && code <= 0x8F)
            expected = "«grBox»";
        else if (code >= 0x90 && code <= 0xA4)
            expected = std::string("«udg") + char('A' + (code - 0x90)) + "»";
        else
            continue;
        Name n = name_of({uint8_t(code)}, 0x00);
        EXPECT_EQ(format(n.bytes), cp1252(expected + bullets(9))) << "code " << code;
    }
}

TEST(FormatSpectrumName, PrintableCodesPassThrough)
{
    for (int code = 0x20; code <= 0x7E; ++code) {
        if (code == 0x60)
            continue;
        Name n = name_of({uint8_t(code)}, 0x00);
        EXPECT_EQ(format(n.bytes), std::string(1, char(code)) + cp1252(bullets(9))) << "code " << code;
    }
}

// ---------------------------------------------------------------------------
// Parameters that lie beyond the 10 bytes

TEST(FormatSpectrumName, ParametersBeyondTheField)
{
    struct { uint8_t ninth, tenth; const char* tail; } cases[] = {
        {'I', 16, "«ink ?»"}, {'I', 17, "«pap ?»"}, {'I', 18, "«fls ?»"}, {'I', 19, "«brg ?»"},
        {'I', 20, "«inv ?»"}, {'I', 21, "«ovr ?»"}, {'I', 23, "«tab ?»"}, {'I', 22, "«at ?»"},
        {22, 0, "«at 0,?»"},    {22, 255, "«at 255,?»"}, {23, 0, "«tab 0»"}, {23, 200, "«tab 200»"},
        // A one-parameter code as the 9th byte still has its parameter inside.
        {16, 3, "«ink 3»"},     {19, 0, "«brg 0»"},
    };
    for (auto c : cases) {
        Name n = name_of({'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', c.ninth, c.tenth}, 0);
        std::string expected = std::string("ABCDEFGH") + (c.ninth == 'I' ? "I" : "") + c.tail;
        EXPECT_EQ(format(n.bytes), cp1252(expected)) << c.tail;
    }
}

// ---------------------------------------------------------------------------
// Bounds: 10 bytes read, at most 101 written

TEST(FormatSpectrumName, NeverReadsPastTheTenthByte)
{
    // Bytes after the field hold digits: read as parameters or characters they
    // would show. Under AddressSanitizer the exact 10-byte block traps any read.
    const uint8_t tails[][2] = {{'I', 16}, {'I', 22}, {'I', 23}, {22, 5}, {23, 5}, {'I', 'J'}};
    for (auto t : tails) {
        uint8_t guarded[16];
        std::memset(guarded, '1', sizeof guarded);
        const uint8_t name[10] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', t[0], t[1]};
        std::memcpy(guarded, name, 10);
        std::unique_ptr<uint8_t[]> exact(new uint8_t[10]);
        std::memcpy(exact.get(), name, 10);

        char text[NAME_TEXT_BUFFER];
        std::string from_guarded = format_spectrum_name(guarded, text);
        std::string from_exact = format_spectrum_name(exact.get(), text);
        EXPECT_EQ(from_guarded, from_exact);
        EXPECT_EQ(from_guarded.find("49"), std::string::npos) << from_guarded;
        EXPECT_EQ(from_guarded.back() == '1', t[1] == '1') << from_guarded;
    }
}

TEST(FormatSpectrumName, NeverWritesPast101Bytes)
{
    // Random names weighted towards the longest outputs; the text must stay
    // within 100 characters and the bytes after the buffer untouched.
    const uint8_t long_codes[] = {0xF9, 0xD4, 0xD3, 0xE8, 0xA6, 0x80, 0x90, 0x16, 0x17, 0x10, 0xFF, 0xC7, 'A', 0x00};
    struct Guarded {
        char text[NAME_TEXT_BUFFER];
        char guard[32];
    };
    std::unique_ptr<Guarded> out(new Guarded);
    std::mt19937 random(12345);
    for (int round = 0; round < 200000; ++round) {
        uint8_t name[10];
        for (uint8_t& b : name)
            b = round % 2 ? long_codes[random() % sizeof long_codes] : uint8_t(random());
        std::memset(out->guard, 0x5A, sizeof out->guard);
        format_spectrum_name(name, out->text);
        size_t length = std::strlen(out->text);
        ASSERT_LE(length, size_t(NAME_TEXT_MAX));
        for (char g : out->guard)
            ASSERT_EQ(g, 0x5A);
    }
}

TEST(FormatSpectrumName, LongestTextFitsAnExactBuffer)
{
    // Heap block of exactly 101 bytes: AddressSanitizer traps a write past it.
    std::unique_ptr<char[]> block(new char[NAME_TEXT_BUFFER]);
    auto& text = *reinterpret_cast<char(*)[NAME_TEXT_BUFFER]>(block.get());
    uint8_t name[10];
    std::memset(name, 0xF9, sizeof name);
    format_spectrum_name(name, text);
    EXPECT_EQ(std::strlen(text), size_t(NAME_TEXT_MAX));
}

}  // namespace
