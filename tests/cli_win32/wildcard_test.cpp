// Patterns in loopcart-cli.exe's input-file arguments, as cmd.exe passes them
// untouched: matched in their folder (Japanese and Greek ones too) and listed
// as dir sorts them, a pattern that names nothing reported like an unreadable
// file, and output and entry names left as they are.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include "tests/cli_win32/cli_win32_run.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_files.h"
#include "tests/support/win32/wine_path.h"

namespace {

namespace fs = std::filesystem;

const std::string JAPANESE = "\xE6\x97\xA5\xE6\x9C\xAC";                      // 日本
const std::string GREEK = "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1";  // Ελλάδα

// A folder of sample cartridges under names whose order differs by case
// (a.mdr, ab.mdr, B.mdr, c.mdr: dir's order, not the C locale's), one more in
// a Greek folder, two TAPs and two dumps of one cartridge.
struct Collection {
    TempFolder scratch;
    Collection()
    {
        const fs::path japanese = scratch.path / wide(JAPANESE);
        const fs::path greek = scratch.path / wide(GREEK);
        for (const fs::path& folder : {japanese, greek, scratch.path / L"taps", scratch.path / L"dumps"})
            fs::create_directories(folder);
        const std::pair<const char*, fs::path> copies[] = {
            {"healthy.mdr", japanese / L"a.mdr"},       {"empty.mdr", japanese / L"ab.mdr"},
            {"damaged.mdr", japanese / L"B.mdr"},       {"protected.mdr", japanese / L"c.mdr"},
            {"healthy.mdr", greek / L"\u03B4.mdr"},     {"healthy.mdr", scratch.path / L"dumps" / L"read1.mdr"},
            {"healthy.mdr", scratch.path / L"dumps" / L"read2.mdr"},
        };
        for (const auto& [sample, to] : copies)
            fs::copy_file(wine_dos_path(SAMPLES + sample), to);
        std::ofstream(scratch.path / L"s1") << "a file a pattern \"s*\" would name";
    }
    CliRun run(const std::string& arguments) const { return run_cli(wide(arguments), scratch.path); }
};

// The file names that start the lines of `text` ("<path>: ..."), those in `folder` only.
std::vector<std::string> paths_in(const std::string& text, const std::string& folder)
{
    std::vector<std::string> paths;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(folder, 0) == 0)
            paths.push_back(line.substr(0, line.find(": ")));
    }
    return paths;
}

TEST(Wildcards, a_pattern_names_its_folders_files_in_dir_order)
{
    Collection c;
    const std::string j = JAPANESE + "\\";
    CliRun all = c.run("check --quiet " + j + "*.mdr");
    const std::vector<std::string> sorted = {j + "a.mdr", j + "ab.mdr", j + "B.mdr", j + "c.mdr"};
    EXPECT_EQ(paths_in(all.out, JAPANESE), sorted) << all.out << all.err;
    // ? stands for one character: ab.mdr is not among them.
    CliRun one = c.run("list " + j + "?.mdr");
    EXPECT_EQ(paths_in(one.out, JAPANESE), (std::vector<std::string>{j + "a.mdr", j + "B.mdr", j + "c.mdr"}))
        << one.out << one.err;
    // A forward slash is kept as typed.
    CliRun greek = c.run("check --quiet " + GREEK + "/*");
    EXPECT_EQ(greek.status, 0u) << greek.err;
    EXPECT_EQ(greek.out, GREEK + "/\xCE\xB4.mdr: sound: 0 of 80 sectors bad, 0 of 6 entries damaged\n");
}

TEST(Wildcards, a_pattern_that_names_nothing_is_refused_as_an_unreadable_file_is)
{
    Collection c;
    // Each command with a pattern that matches nothing, and with a file that is not there.
    struct Case { const char* pattern; const char* missing; const char* error; };
    const Case cases[] = {
        {"check --quiet nothing*.mdr", "check --quiet missing.mdr", "nothing*.mdr: no file matches\n"},
        {"export nothing?.mdr -o x.tap", "export missing.mdr -o x.tap", "nothing?.mdr: no file matches\n"},
        {"add dumps\\read1.mdr taps\\*.tap -o out.mdr", "add dumps\\read1.mdr taps\\missing.tap -o out.mdr",
         "taps\\*.tap: no file matches\n"},
        {"merge -o out.mdr dumps\\read1.mdr nowhere\\*.mdr", "merge -o out.mdr dumps\\read1.mdr nowhere\\missing.mdr",
         "nowhere\\*.mdr: no file matches\n"},
    };
    for (const Case& k : cases) {
        CliRun pattern = c.run(k.pattern);
        CliRun missing = c.run(k.missing);
        EXPECT_EQ(pattern.err, k.error) << k.pattern;
        EXPECT_EQ(pattern.status, missing.status) << k.pattern;
        EXPECT_EQ(pattern.status, 2u) << k.pattern;
        EXPECT_FALSE(fs::exists(c.scratch.path / L"out.mdr")) << k.pattern;
        EXPECT_FALSE(fs::exists(c.scratch.path / L"x.tap")) << k.pattern;
    }
    // check goes on with the other files, and JSON gets the pattern's error element.
    CliRun on = c.run("check --quiet nothing*.mdr dumps\\read1.mdr");
    EXPECT_EQ(on.out, "dumps\\read1.mdr: sound: 0 of 80 sectors bad, 0 of 6 entries damaged\n");
    CliRun json = c.run("list --json nothing*.mdr");
    EXPECT_NE(json.out.find("{\"file\":\"nothing*.mdr\",\"error\":\"no file matches\"}"), std::string::npos)
        << json.out;
}

TEST(Wildcards, taps_and_dumps_take_every_match_and_one_cartridge_one)
{
    Collection c;
    const std::string j = JAPANESE + "\\";
    ASSERT_EQ(c.run("export " + j + "a.mdr demo -o taps\\demo.tap").status, 0u);
    ASSERT_EQ(c.run("export " + j + "a.mdr scores -o taps\\scores.tap").status, 0u);
    ASSERT_EQ(c.run("new new.mdr --name GAMES").status, 0u);

    CliRun added = c.run("add n?w.mdr taps\\*.tap");
    EXPECT_EQ(added.status, 0u) << added.err;
    EXPECT_EQ(added.out.rfind("new.mdr: added 2 files", 0), 0u) << added.out;
    CliRun merged = c.run("merge -o merged.mdr dumps\\*.mdr");
    EXPECT_EQ(merged.status, 0u) << merged.err;
    EXPECT_NE(merged.out.find("merged.mdr: merged 2 dumps"), std::string::npos) << merged.out;
    CliRun shown = c.run("show dumps\\read1*.mdr demo");
    EXPECT_EQ(shown.status, 0u) << shown.err;
    EXPECT_EQ(shown.out, c.run("show dumps\\read1.mdr demo").out);
    EXPECT_NE(shown.out.find("REM Loopcart demo"), std::string::npos) << shown.out;
    CliRun exported = c.run("export " + j + "c*.mdr -o c.tap");
    EXPECT_EQ(exported.status, 0u) << exported.err;
    EXPECT_EQ(exported.out.rfind("c.tap: ", 0), 0u) << exported.out;

    // A cartridge to change is one file: a pattern naming three changes none.
    const std::string before = c.run("list " + j + "?.mdr").out;
    CliRun protect = c.run("protect " + j + "?.mdr");
    EXPECT_EQ(protect.status, 2u);
    EXPECT_EQ(protect.err, j + "?.mdr: 3 files match; name one\n");
    EXPECT_EQ(c.run("list " + j + "?.mdr").out, before);
}

TEST(Wildcards, entry_and_output_names_are_no_patterns)
{
    Collection c;
    // "s*" would name the file s1 beside it, were it a file's pattern.
    CliRun entry = c.run("export dumps\\read1.mdr s* -o x.tap");
    EXPECT_EQ(entry.status, 2u);
    EXPECT_EQ(entry.err, "dumps\\read1.mdr: no entry named \"s*\"\n");
    CliRun output = c.run("merge -o s* dumps\\read1.mdr dumps\\read2.mdr");
    EXPECT_EQ(output.status, 2u);
    EXPECT_EQ(output.err.rfind("s*: ", 0), 0u) << output.err;
}

// "/?" asks a Windows program for its help: the same text as --help.
TEST(WindowsHelp, slash_question_mark_prints_the_help)
{
    Collection c;
    CliRun slash = c.run("/?");
    CliRun help = c.run("--help");
    EXPECT_EQ(slash.status, 0u) << slash.err;
    EXPECT_EQ(slash.err, "");
    EXPECT_NE(slash.out.find("Examples:"), std::string::npos) << slash.out;
    EXPECT_EQ(slash.out, help.out);
}

}  // namespace
