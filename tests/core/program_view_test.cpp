// BASIC programs from readable descriptions listed as LIST shows them, with
// their variables and autostart line, and cut short where their bytes end.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tests/support/basic_builder.h"
#include "view/program_view.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes program_of(std::initializer_list<Bytes> lines)
{
    Bytes program;
    for (const Bytes& line : lines)
        program.insert(program.end(), line.begin(), line.end());
    return program;
}

ProgramView view_whole(const Bytes& program, int autostart = -1)
{
    return view_program(program.data(), int(program.size()), int(program.size()), int(program.size()), autostart);
}

struct LineCase {
    const char* what;
    const char* description;
    const char* escaped;  // the listing line in the text-BASIC tools' escapes
};

// Spacing by the ROM's rule (needs_space: set after a character other than a
// space, cleared by a space, and true after the line number); the hidden
// number forms are skipped whatever they hold.
const LineCase LINES[] = {
    {"a command after the number", "[REM] hi", "   10 REM  hi"},
    {"no command first", "a=1", "   10a=1"},
    {"functions take no space before", "[PRINT][RND]+[PI]*[USR]<0>", "   10 PRINT RND+PI*USR 0"},
    {"operators after a letter", "[IF]a[<=]b[OR]c[THEN][STOP]", "   10 IF a<=b OR c THEN STOP "},
    {"OPEN # takes no space after", "[OPEN #]<4>;\"m\"", "   10 OPEN #4;\"m\""},
    {"small-integer hidden form", "[GO TO]<20>", "   10 GO TO 20"},
    {"floating hidden form", "[LET]x=<0.1|7D4CCCCCCD>", "   10 LET x=0.1"},
    {"a hidden form holding 13 does not end the line", "[PRINT]<1|000D0D0D00>+2", "   10 PRINT 1+2"},
    {"digits without a hidden form", "[PRINT]12", "   10 PRINT 12"},
    {"a hidden form cut by the line's end", "[PRINT]1{14}{0}{0}", "   10 PRINT 1"},
    {"ENTER ends the line as LIST shows it", "[PRINT]\"a{13}b\"", "   10 PRINT \"a"},
    {"INK and PAPER with their parameters",
     "[PRINT]\"{16}{2}red{17}{6}\"", "   10 PRINT \"\\{16}\\{2}red\\{17}\\{6}\""},
    {"FLASH, BRIGHT, INVERSE, OVER", "[PRINT]\"{18}{1}{19}{1}{20}{1}{21}{0}x\"",
     "   10 PRINT \"\\{18}\\{1}\\{19}\\{1}\\{20}\\{1}\\{21}\\{0}x\""},
    {"AT and TAB with two parameters each", "[PRINT]\"{22}{5}{10}{23}{8}{0}x\"",
     "   10 PRINT \"\\{22}\\{5}\\{10}\\{23}\\{8}\\{0}x\""},
    {"a parameter of 13 ends the line: LIST reads every byte for ENTER", "[PRINT]\"{16}{13}x\"",
     "   10 PRINT \"\\{16}"},
    {"a parameter past the line's end", "[PRINT]{22}{1}", "   10 PRINT \\{22}\\{1}"},
    {"TAB clears the space, INK keeps it", "a{23}{1}{0}[PRINT]b{16}{1}[PRINT]",
     "   10a\\{23}\\{1}\\{0}PRINT b\\{16}\\{1} PRINT "},
    {"the comma control clears it, EDIT sets it", "a{6}[PRINT] {7}[PRINT]",
     "   10a\\{6}PRINT  \\{7} PRINT "},
    {"graphics, UDGs, pound, copyright, backslash", "[REM]{128}{143}{129}{144}{164}`{127}\\^",
     "   10 REM \\  \\::\\ '\\a\\u`\\*\\\\^"},
};

TEST(ProgramView, LinesListAsTheRomSpacesThem)
{
    for (const LineCase& c : LINES) {
        ProgramView program = view_whole(basic_line(10, c.description));
        ASSERT_EQ(program.lines.size(), 1u) << c.what;
        EXPECT_EQ(escaped_text(listing_line(program.lines[0])), c.escaped) << c.what;
        EXPECT_EQ(program.stop, "") << c.what;
    }
}

TEST(ProgramView, ReadableLineShowsControlsAsMarks)
{
    ProgramView program = view_whole(basic_line(5, "[PRINT]\"{16}{2}{22}{3}{4}{23}{9}{0}{143}{134}`{127}^{144}\""));
    ASSERT_EQ(program.lines.size(), 1u);
    EXPECT_EQ(readable_text(listing_line(program.lines[0])),
              "    5 PRINT \"«ink 2»«at 3,4»«tab 9»█▚£©↑«udgA»\"");
}

TEST(ProgramView, LineNumbersAndAutostart)
{
    Bytes program = program_of({basic_line(0, "[CLS]"), basic_line(9999, "[STOP]"), basic_line(16383, "[RUN]")});
    ProgramView view = view_whole(program, 9999);
    std::vector<SpectrumText> lines = program_lines(view);
    EXPECT_EQ(lines, (std::vector<SpectrumText>{"    0 CLS ", " 9999 STOP ", "16383 RUN ", "Autostart: line 9999"}));
    EXPECT_EQ(view.stop, "");
}

struct ShortCase {
    const char* what;
    Bytes program;
    int program_length;  // -1: the bytes' count
    std::vector<SpectrumText> lines;
    const char* stop;
};

TEST(ProgramView, StopsWhereTheBytesEndAndSaysWhere)
{
    Bytes two = program_of({basic_line(10, "[CLS]"), basic_line(20, "[PRINT]\"abc\"")});
    Bytes long_line = program_of({basic_line(10, "[CLS]"), {0, 20, 50, 0, 0xF5, '"', 'a', 'b', 'c'}});
    Bytes high_number = program_of({basic_line(10, "[CLS]"), basic_line(0x4001, "[STOP]"), basic_line(30, "[RUN]")});
    const ShortCase cases[] = {
        {"the file ends inside line 20", Bytes(two.begin(), two.end() - 3), int(two.size()),
         {"   10 CLS ", "   20 PRINT \"ab"}, "line 20 claims 7 bytes, but the program ends after 4"},
        {"a length running past the end", long_line, -1, {"   10 CLS ", "   20 PRINT \"abc"},
         "line 20 claims 50 bytes, but the program ends after 5"},
        {"the file ends between lines", Bytes(two.begin(), two.begin() + 6), int(two.size()), {"   10 CLS "},
         "the program ends after 6 of its 17 bytes"},
        {"the file ends inside a line's number and length", Bytes(two.begin(), two.begin() + 8), int(two.size()),
         {"   10 CLS "}, "the program ends at byte 8, inside the number and length of a line"},
        {"a line number above 16383", high_number, -1, {"   10 CLS "},
         "LIST stops at byte 6: its line number 16385 is above 16383"},
    };
    for (const ShortCase& c : cases) {
        int length = c.program_length < 0 ? int(c.program.size()) : c.program_length;
        ProgramView view = view_program(c.program.data(), int(c.program.size()), length, length, -1);
        EXPECT_EQ(program_lines(view), c.lines) << c.what;
        EXPECT_EQ(view.stop, c.stop) << c.what;
    }
}

// A variables area as the ROM lays it out: each kind once, SAVE's missing end marker.
TEST(ProgramView, VariablesAreaOfEachKind)
{
    Bytes file = basic_line(10, "[STOP]");
    int program_length = int(file.size());
    const Bytes area[] = {
        {0x61, 0, 0, 7, 0, 0},                              // a = 7
        {0xB4, 'o', 't', 'a', 0xEC, 0x82, 0x20, 0, 0, 0},   // total = 2.5: t + 0xA0, ..., l + 0x80
        {0x42, 3, 0, 'h', 'i', '!'},                        // b$ = "hi!"
        {0x83, 15, 0, 2, 2, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0},  // c(2,1) = 1, 2
        {0xC4, 11, 0, 2, 2, 0, 3, 0, 'a', 'b', 'c', 'x', 'y', 'z'},   // d$(2,3) = "abc", "xyz"
        {0xE9, 0, 0, 5, 0, 0, 0, 0, 10, 0, 0, 0, 0, 1, 0, 0, 20, 0, 2},  // FOR i = 5 TO 10 STEP 1, line 20:2
    };
    for (const Bytes& variable : area)
        file.insert(file.end(), variable.begin(), variable.end());

    ProgramView view = view_program(file.data(), int(file.size()), int(file.size()), program_length, 10);
    EXPECT_EQ(view.stop, "");
    EXPECT_EQ(program_lines(view),
              (std::vector<SpectrumText>{"   10 STOP ", "a=7", "total=2.5", "b$=\"hi!\"", "DIM c(2,1)", "c(1,1)=1",
                                         "c(2,1)=2", "DIM d$(2,3)", "d$(1)=\"abc\"", "d$(2)=\"xyz\"",
                                         "FOR i=5 TO 10 STEP 1: NEXT to line 20:2", "Autostart: line 10"}));
    ASSERT_EQ(view.variables.size(), 6u);
    EXPECT_EQ(view.variables[3].kind, VARIABLE_NUMBER_ARRAY);
    EXPECT_EQ(view.variables[3].array.dimensions, (std::vector<int>{2, 1}));
    EXPECT_EQ(view.variables[5].kind, VARIABLE_FOR);
    EXPECT_EQ(view.variables[5].loop_line, 20);
    EXPECT_EQ(view.variables[5].loop_statement, 2);
}

// A quote inside a string variable doubled, as LIST writes it in a string.
TEST(ProgramView, QuotesInAStringVariableAreDoubled)
{
    Bytes file = basic_line(10, "[STOP]");
    const int program_length = int(file.size());
    const Bytes variable = {0x42, 8, 0, 's', 'a', 'y', ' ', '"', 'h', 'i', '"'};  // b$ = say "hi"
    file.insert(file.end(), variable.begin(), variable.end());
    ProgramView view = view_program(file.data(), int(file.size()), int(file.size()), program_length, -1);
    EXPECT_EQ(view.stop, "");
    EXPECT_EQ(program_lines(view), (std::vector<SpectrumText>{"   10 STOP ", "b$=\"say \"\"hi\"\"\""}));
    ASSERT_EQ(view.variables.size(), 1u);
    EXPECT_EQ(view.variables[0].value, "say \"hi\"") << "the value itself keeps its one quote";
}

TEST(ProgramView, VariablesCutShortSayWhere)
{
    struct Case {
        Bytes area;
        size_t variables;
        const char* stop;
    } cases[] = {
        {{0x61, 0, 0, 7, 0, 0, 0x62, 0, 0}, 1, "the variables end inside b, at byte 9"},
        {{0x42, 9, 0, 'h', 'i'}, 1, "the variables end inside b$: it claims 9 bytes, 2 remain"},
        {{0xB4, 'o', 't'}, 0, "the variables end inside the name tot, at byte 3"},
        {{0x61, 0, 0, 7, 0, 0, 0x80, 0x13}, 1, ""},
        {{0x13, 0}, 0, "byte 0 of the variables (19) names no kind of variable"},
    };
    for (const Case& c : cases) {
        std::string stop;
        std::vector<Variable> variables = view_variables(c.area.data(), int(c.area.size()), stop);
        EXPECT_EQ(variables.size(), c.variables) << c.stop;
        EXPECT_EQ(stop, c.stop);
    }
}

}  // namespace

namespace {

// Every prefix of a program with variables: each is listed as far as it
// goes, says where it stops, and never reads past its bytes (the sanitizer
// build catches a read outside them).
TEST(ProgramView, EveryPrefixStopsWithAReason)
{
    Bytes file = program_of({basic_line(10, "[PRINT]<1|000D0D0D00>;\"{16}{2}x\""), basic_line(20, "[GO TO]<10>")});
    int program_length = int(file.size());
    const Bytes variables = {0x42, 2, 0, 'h', 'i', 0x83, 8, 0, 1, 1, 0, 0, 0, 3, 0, 0, 0x61, 0, 0, 7, 0, 0};
    file.insert(file.end(), variables.begin(), variables.end());
    ProgramView whole = view_program(file.data(), int(file.size()), int(file.size()), program_length, -1);
    ASSERT_EQ(whole.stop, "");
    ASSERT_EQ(whole.variables.size(), 3u);
    for (size_t n = 0; n < file.size(); ++n) {
        Bytes prefix(file.begin(), file.begin() + long(n));  // its own allocation, ending where the view must stop
        ProgramView view = view_program(prefix.data(), int(n), int(file.size()), program_length, -1);
        size_t shown = view.lines.size() + view.variables.size();
        EXPECT_NE(view.stop, "") << n << " bytes";
        EXPECT_LE(shown, whole.lines.size() + whole.variables.size()) << n << " bytes";
    }
}

}  // namespace
