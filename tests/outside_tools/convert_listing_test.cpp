// Converted loaders listed by listbasic (Fuse utilities) from a TAP beside
// their originals: the same lines, but for those the conversion reports as
// changed, where only its LOADs, removed POKEs, CLEARs and move calls differ,
// and the move routine's REM line; for loaders built here and for every
// program of the shared tapes that converts.
#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "tape/loader_convert.h"
#include "tape/tape_reader.h"
#include "tests/support/basic_builder.h"
#include "tests/support/posix/tool_output.h"
#include "tests/support/shared_tapes.h"
#include "tests/support/tap_builder.h"
#include "tests/support/test_files.h"

namespace {

const std::string FOLDER = std::string(LOOPCART_TEST_OUTPUT_DIR) + "/convert_listing";

std::vector<std::string> listed_lines(const TapFile& program, const char* file)
{
    const std::string tap = FOLDER + "/" + file;
    write_whole_file(tap, tap_standard_file(0, "p", program.parameter_1, program.parameter_2,
                                            Bytes(program.payload, program.payload + program.length)));
    std::istringstream listing(tool_output("listbasic '" + tap + "'"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(listing, line);)
        lines.push_back(line);
    return lines;
}

// A listed line's statements: its text after the number, cut at each ':' outside quotes, trimmed.
std::vector<std::string> statements_of(const std::string& line)
{
    std::vector<std::string> statements(1);
    bool quoted = false;
    for (size_t i = line.find_first_not_of(" 0123456789"); i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        if (line[i] == ':' && !quoted)
            statements.emplace_back();
        else
            statements.back() += line[i];
    }
    for (std::string& st : statements) {
        st.erase(0, st.find_first_not_of(' '));
        st.erase(st.find_last_not_of(' ') + 1);
    }
    return statements;
}

bool starts_with(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

bool all_digits(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// What the conversion adds after the loads: RAMTOP given back, a block moved.
bool added_statement(const std::string& st)
{
    const std::string call = "RANDOMIZE USR (PEEK 23635+256*PEEK 23636+";
    return (starts_with(st, "CLEAR ") && all_digits(st.substr(6))) ||
           (starts_with(st, call) && st.back() == ')' && all_digits(st.substr(call.size(), st.size() - call.size() - 1)));
}

bool removed_poke(const std::string& st)
{
    if (!starts_with(st, "POKE "))
        return false;
    const int address = std::atoi(st.c_str() + 5 + (starts_with(st, "POKE VAL \"") ? 5 : 0));
    return address >= 23734 && address <= 23791;
}

// "" when `after` is `before` with only tape commands made Microdrive ones,
// POKEs into the Interface 1's variables removed, a CLEAR's value changed and
// CLEARs and move calls added; else what differs.
std::string only_allowed_changes(const std::string& before, const std::string& after)
{
    const std::vector<std::string> b = statements_of(before), a = statements_of(after);
    size_t i = 0, j = 0;
    while (i < b.size() || j < a.size()) {
        if (i < b.size() && j < a.size() && b[i] == a[j]) {
            ++i, ++j;
            continue;
        }
        if (i < b.size() && j < a.size()) {
            const std::string keyword = b[i].substr(0, b[i].find(' '));
            const bool tape = keyword == "LOAD" || keyword == "SAVE" || keyword == "MERGE" || keyword == "VERIFY";
            if ((tape && starts_with(a[j], keyword + " *\"m\";1;\"")) ||
                (starts_with(b[i], "CLEAR ") && starts_with(a[j], "CLEAR "))) {
                ++i, ++j;
                continue;
            }
        }
        if (i < b.size() && removed_poke(b[i])) {
            ++i;
            continue;
        }
        if (j < a.size() && added_statement(a[j])) {
            ++j;
            continue;
        }
        return "\"" + (i < b.size() ? b[i] : std::string("(end)")) + "\" became \"" +
               (j < a.size() ? a[j] : std::string("(end)")) + "\"";
    }
    return "";
}

// Every program of the tape, converted, lists as before but for the lines
// reported changed, where only the conversion's own changes stand, and the
// move routine's REM line at the end; how many lines changed, or -1 when the
// tape is refused.
int expect_only_reported_lines_changed(const Bytes& tape, const std::string& what)
{
    SCOPED_TRACE(what);
    std::unique_ptr<TapeReading> reading(new TapeReading);
    std::unique_ptr<TapFiles> files(new TapFiles);
    HeaderlessAs blank{};
    for (uint8_t& c : blank.name)
        c = ' ';
    blank.name_only = true;
    if (!tape_read_done(read_tape_files(tape.data(), tape.size(), &blank, *reading, *files)))
        return -1;  // refused as it is read: nothing to list
    const LoaderConversion conversion = convert_loaders(*files, {}, {1, false, {}});
    if (conversion.refused)
        return -1;
    int differing = 0;
    std::set<int> changed;
    for (const ConvertLine& line : conversion.lines)
        if (line.kind == CONVERT_CHANGED)
            changed.insert(std::stoi(line.text.substr(line.text.rfind("line ") + 5)));
    for (int i = 0; i < files->count; ++i) {
        if (files->files[i].type != 0)
            continue;
        const std::vector<std::string> before = listed_lines(files->files[i], "before.tap");
        const std::vector<std::string> after = listed_lines(conversion.files[size_t(i)], "after.tap");
        EXPECT_FALSE(before.empty()) << "listbasic gave nothing";
        if (after.size() < before.size()) {
            ADD_FAILURE() << before.size() << " lines before, " << after.size() << " after";
            continue;
        }
        for (size_t k = 0; k < before.size(); ++k) {
            if (before[k] == after[k])
                continue;
            ++differing;
            const int number = std::stoi(after[k]);
            EXPECT_TRUE(changed.count(number)) << before[k] << "\n" << after[k];
            EXPECT_EQ(std::stoi(before[k]), number);
            EXPECT_EQ(only_allowed_changes(before[k], after[k]), "") << before[k] << "\n" << after[k];
        }
        if (after.size() > before.size()) {
            // The REM line carrying the move routine, numbered after the last (its bytes may break it in two).
            const int number = std::stoi(after[before.size()]);
            EXPECT_EQ(number, std::stoi(before.back()) + 1);
            EXPECT_TRUE(changed.count(number));
            EXPECT_TRUE(starts_with(statements_of(after[before.size()])[0], "REM ")) << after[before.size()];
            ++differing;
        }
    }
    return differing;
}

TEST(ConvertListing, ListbasicShowsOnlyTheReportedLinesChanged)
{
    tool_output("mkdir -p '" + FOLDER + "'");
    const Bytes program =
        joined({basic_line(10, "[CLEAR]<29999>:[LOAD]\"\"[SCREEN$]:[POKE]<23739>,<111>"),
                basic_line(20, "[PRINT]\"LOAD \"\"\"\"\":[LOAD]\"\"[CODE]"), basic_line(30, "[RANDOMIZE][USR]<30000>")});
    const int differing = expect_only_reported_lines_changed(
        joined({tap_standard_file(0, "game", 10, uint16_t(program.size()), program),
                tap_standard_file(3, "screen", 16384, 32768, pattern_bytes(6912, 1)),
                tap_standard_file(3, "main", 30000, 32768, pattern_bytes(900, 2))}),
        "a loader built here");
    EXPECT_EQ(differing, 2);  // lines 10 and 20; the LOAD inside line 20's string stays
    // RAMTOP raised for the loads and given back, "main" loaded higher and moved by the routine of line 31.
    const Bytes moving =
        joined({basic_line(10, "[CLEAR][VAL]\"24399\":[LOAD]\"\"[SCREEN$]:[POKE][VAL]\"23739\",[CODE]\"o\""),
                basic_line(20, "[LOAD]\"\"[CODE]:[PRINT]\"ready\""), basic_line(30, "[RANDOMIZE][USR]<24400>")});
    EXPECT_EQ(expect_only_reported_lines_changed(
                  joined({tap_standard_file(0, "game", 10, uint16_t(moving.size()), moving),
                          tap_standard_file(3, "screen", 16384, 32768, pattern_bytes(6912, 1)),
                          tap_standard_file(3, "main", 24400, 32768, pattern_bytes(900, 2))}),
                  "a loader whose block is moved"),
              3);  // lines 10, 20 and the REM line 31
    for (const SharedTape& tape : shared_tapes())
        expect_only_reported_lines_changed(read_whole_file(tape.path), tape.file);
}

// The check itself tells the conversion's changes from any other.
TEST(ConvertListing, OnlyTheConversionsOwnChangesPass)
{
    const struct {
        const char* before;
        const char* after;
        bool allowed;
    } cases[] = {
        {"10 CLEAR 24199: LOAD \"\"CODE : RANDOMIZE USR 24200",
         "10 CLEAR 24818: LOAD *\"m\";1;\"main\"CODE 45368: CLEAR 24199: RANDOMIZE USR (PEEK 23635+256*PEEK 23636+156): "
         "RANDOMIZE USR 24200",
         true},
        {"10 LOAD \"\"SCREEN$ : POKE 23739,111: PRINT \"a:b\"", "10 LOAD *\"m\";1;\"s\"SCREEN$ : PRINT \"a:b\"", true},
        {"10 POKE 23800,1", "10 PRINT", false},
        {"10 POKE 30000,1: LOAD \"\"", "10 LOAD *\"m\";1;\"x\"", false},
        {"10 PRINT 1: LOAD \"\"", "10 PRINT 2: LOAD *\"m\";1;\"x\"", false},
        {"10 LOAD \"\"", "10 LOAD *\"m\";1;\"x\": RANDOMIZE USR 30000", false},
        {"10 LOAD \"\"", "10 LOAD *\"m\";1;\"x\": CLEAR 100+1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(only_allowed_changes(c.before, c.after).empty(), c.allowed) << c.before << "\n" << c.after;
}

}  // namespace
