// What each Spectrum code is, the marks of controls with their parameters at hand or
// missing, and keywords looked up by word as the tape conversion tokenises BASIC.
#include <gtest/gtest.h>
#include <string>
#include "text/spectrum_keywords.h"

namespace {

TEST(SpectrumCode, EveryCodeHasItsKindAndParameters)
{
    // The first code of each run of one kind, with the parameter bytes its codes take.
    struct Run {
        int first;
        SpectrumCodeKind kind;
        int parameters;
    } runs[] = {
        {0x00, CODE_UNMARKED_CONTROL, 0}, {0x06, CODE_CONTROL, 0},  {0x0F, CODE_UNMARKED_CONTROL, 0},
        {0x10, CODE_CONTROL, 1},          {0x16, CODE_CONTROL, 2},  {0x18, CODE_UNMARKED_CONTROL, 0},
        {0x20, CODE_CHARACTER, 0},        {0x80, CODE_BLOCK_GRAPHIC, 0}, {0x90, CODE_UDG, 0},
        {0xA5, CODE_KEYWORD, 0},          {0x100, CODE_KEYWORD, 0},
    };
    for (size_t r = 0; r + 1 < sizeof runs / sizeof runs[0]; ++r)
        for (int code = runs[r].first; code < runs[r + 1].first; ++code) {
            EXPECT_EQ(spectrum_code_kind(uint8_t(code)), runs[r].kind) << "code " << code;
            EXPECT_EQ(control_parameter_count(uint8_t(code)), runs[r].parameters) << "code " << code;
        }
    EXPECT_EQ(udg_letter(0x90), 'A');
    EXPECT_EQ(udg_letter(0xA4), 'U');
}

TEST(SpectrumCode, ControlMarksWithTheirParametersAtHandOrMissing)
{
    const uint8_t parameters[] = {5, 10};
    struct Case {
        uint8_t code;
        int available;
        const char* each_missing;
        const char* first_missing;
    } cases[] = {
        {6, 2, "cma", "cma"},           {11, 0, "up", "up"},              {13, 2, "ent", "ent"},
        {16, 2, "ink 5", "ink 5"},      {21, 1, "ovr 5", "ovr 5"},        {17, 0, "pap ?", "pap ?"},
        {22, 2, "at 5,10", "at 5,10"},  {22, 1, "at 5,?", "at 5,?"},
        // Only here the two part: a name's text ends at the first parameter it lacks.
        {22, 0, "at ?,?", "at ?"},
        // TAB's second byte is never shown.
        {23, 2, "tab 5", "tab 5"},      {23, 1, "tab 5", "tab 5"},        {23, 0, "tab ?", "tab ?"},
    };
    for (const Case& c : cases) {
        char mark[CONTROL_MARK_BUFFER];
        EXPECT_STREQ(control_mark(c.code, parameters, c.available, SHOW_EACH_MISSING, mark), c.each_missing);
        EXPECT_STREQ(control_mark(c.code, parameters, c.available, END_AT_FIRST_MISSING, mark), c.first_missing);
    }
    const uint8_t widest[] = {255, 255};
    char mark[CONTROL_MARK_BUFFER];
    EXPECT_STREQ(control_mark(AT_CONTROL, widest, 2, SHOW_EACH_MISSING, mark), "at 255,255");
}

TEST(SpectrumKeywords, LookedUpByWordAndByCode)
{
    struct Case {
        const char* word;
        int code;
    } cases[] = {
        {"RND", 0xA5},   {"INKEY$", 0xA6}, {"IN", 0xBF},     {"OPEN #", 0xD3}, {"<>", 0xC9},
        {"DEF FN", 0xCE}, {"GO TO", 0xEC}, {"GO SUB", 0xED}, {"PRINT", 0xF5},  {"COPY", 0xFF},
        // Not keywords: other case, spacing or spelling; the 128's words.
        {"print", -1},   {"PRINT ", -1},   {" OR", -1},      {"GOTO", -1},     {"", -1},
        {"SPECTRUM", -1}, {"PLAY", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyword_code(c.word), c.code) << c.word;
    for (int code = FIRST_KEYWORD; code <= 0xFF; ++code) {
        std::string_view word = keyword_word(uint8_t(code));
        EXPECT_EQ(keyword_code(word), code) << word;
        EXPECT_EQ(std::string(keyword_text(uint8_t(code))).rfind(word, 0), 0u) << word;
    }
}

TEST(SpectrumKeywords, SpelledWithTheSpaceBeforeOnlyWhereTheRuleAsks)
{
    struct Case {
        uint8_t code;
        bool needs_space;
        const char* spelled;
        bool needs_space_after;
    } cases[] = {
        {0xF5, true, " PRINT ", false}, {0xF5, false, "PRINT ", false}, {0xA5, true, "RND", true},
        {0xC5, true, " OR ", false},    {0xC7, true, "<=", true},       {0xD3, true, " OPEN #", true},
        {0xA8, true, "FN ", false},
    };
    for (const Case& c : cases) {
        bool needs_space = c.needs_space;
        EXPECT_STREQ(spelled_keyword(c.code, needs_space), c.spelled);
        EXPECT_EQ(needs_space, c.needs_space_after) << c.spelled;
    }
}

}  // namespace
