// Converted loaders listed by listbasic (Fuse utilities) from a TAP beside
// their originals: the same lines, but for those the conversion reports as
// changed, which now load from a Microdrive; for a loader built here and for
// every program of the shared tapes that converts.
#include <gtest/gtest.h>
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

// Every program of the tape, converted, lists as before but for the lines
// reported changed; how many lines changed, or -1 when the tape is refused.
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
        if (before.size() != after.size()) {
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
            EXPECT_NE(after[k].find("*\"m\";1;\""), std::string::npos) << after[k];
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
    for (const SharedTape& tape : shared_tapes())
        expect_only_reported_lines_changed(read_whole_file(tape.path), tape.file);
}

}  // namespace
