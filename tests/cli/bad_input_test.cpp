// Files that are no cartridge: one line each on stderr starting with the
// file's name, the other files still done, and exit status 2.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>
#include "tests/cli/cli_run.h"

namespace {

struct BadFile {
    const char* name;
    size_t size;  // bytes of zeros to write; a folder or no file at all when noted below
    const char* line;
};

// In a scratch folder: "folder" is made a folder, "missing.mdr" is never made.
const BadFile BAD_FILES[] = {
    {"zero.mdr", 0, "zero.mdr: not an MDR image: 0 bytes is not 543 \u00D7 N + 1"},
    {"545.mdr", 545, "545.mdr: not an MDR image: 545 bytes is not 543 \u00D7 N + 1"},
    {"one-sector-short.mdr", 543, "one-sector-short.mdr: not an MDR image: 543 bytes is not 543 \u00D7 N + 1"},
    {"255.mdr", 543 * 255 + 1, "255.mdr: 255 sectors: a cartridge holds at most 254"},
    {"folder", 0, "folder: cannot read: Is a directory"},
    {"missing.mdr", 0, "missing.mdr: cannot read: No such file or directory"},
};

void make_bad_files(const ScratchFolder& scratch)
{
    for (const BadFile& f : BAD_FILES) {
        std::string name = f.name;
        if (name == "folder")
            mkdir((scratch / name).c_str(), 0755);
        else if (name != "missing.mdr")
            write_whole_file(scratch / name, std::vector<uint8_t>(f.size, 0));
    }
}

TEST(BadInput, each_kind_alone_gets_its_line_and_status_2)
{
    ScratchFolder scratch;
    make_bad_files(scratch);
    for (const char* verb : {"list", "check", "export"}) {
        for (const BadFile& f : BAD_FILES) {
            CliRun run = run_cli({verb, f.name}, scratch.path);
            EXPECT_EQ(run.status, 2) << verb << " " << f.name;
            EXPECT_EQ(run.err, std::string(f.line) + "\n") << verb;
            EXPECT_EQ(run.out, "") << verb << " " << f.name;
        }
    }
}

// A single byte is an image of no sectors: read, but with no valid header.
TEST(BadInput, one_byte_is_a_cartridge_without_sectors)
{
    ScratchFolder scratch;
    write_whole_file(scratch / "one.mdr", {0});
    CliRun check = run_cli({"check", "one.mdr"}, scratch.path);
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.err, "");
    EXPECT_EQ(check.out, "one.mdr: damaged: no valid header, 0 of 0 sectors bad, 0 of 0 entries damaged\n");
    CliRun list = run_cli({"list", "one.mdr"}, scratch.path);
    EXPECT_EQ(list.status, 1) << "no valid header: damaged, as check says";
    EXPECT_EQ(list.out, "one.mdr: no valid header, 0 sectors: 0 in use, 0 free, 0 bad, not write-protected\n");
}

TEST(BadInput, the_other_files_are_still_done)
{
    ScratchFolder scratch;
    make_bad_files(scratch);
    write_whole_file(scratch / "healthy.mdr", read_whole_file(SAMPLES + "healthy.mdr"));
    write_whole_file(scratch / "damaged.mdr", read_whole_file(SAMPLES + "damaged.mdr"));
    std::vector<std::string> files = {"healthy.mdr"};
    std::vector<std::string> errors;
    for (const BadFile& f : BAD_FILES) {
        files.push_back(f.name);
        errors.push_back(f.line);
    }
    files.push_back("damaged.mdr");

    CliRun check = run_cli(joined({"check", "--quiet"}, files), scratch.path);
    EXPECT_EQ(check.status, 2) << "2 wins over the damage of damaged.mdr";
    EXPECT_EQ(lines_of(check.err), errors);
    EXPECT_EQ(lines_of(check.out),
              (std::vector<std::string>{"healthy.mdr: sound: 0 of 80 sectors bad, 0 of 6 entries damaged",
                                        "damaged.mdr: damaged: 5 of 60 sectors bad, 6 of 9 entries damaged, 1 FORMAT mark"}));

    CliRun json = run_cli(joined({"list", "--json"}, files), scratch.path);
    EXPECT_EQ(json.status, 2);
    EXPECT_EQ(lines_of(json.err), errors);
    nlohmann::json array = nlohmann::json::parse(json.out);
    ASSERT_EQ(array.size(), files.size());
    for (size_t i = 0; i < std::size(BAD_FILES); ++i) {
        std::string line = BAD_FILES[i].line;
        std::string name = BAD_FILES[i].name;
        EXPECT_EQ(array[i + 1], (nlohmann::json{{"file", name}, {"error", line.substr(name.size() + 2)}}));
    }
    EXPECT_EQ(array[0]["entries"].size(), 6u);
    EXPECT_EQ(array.back()["entries"].size(), 9u);
}

// Permissions stop neither reading nor writing for root, so these tests run the
// program as user 65534 (through setpriv), copied into the scratch folder, which gets
// `folder_mode` so that user may enter it. `skip` says why when that cannot work.
struct UnprivilegedRun {
    std::string program;
    std::vector<std::string> prefix;
    std::string skip;
};

UnprivilegedRun unprivileged(const ScratchFolder& scratch, mode_t folder_mode)
{
    UnprivilegedRun run;
    chmod(scratch.path.c_str(), folder_mode);
    run.program = scratch / "loopcart-cli";
    write_whole_file(run.program, read_whole_file(LOOPCART_CLI));
    chmod(run.program.c_str(), 0755);
    if (geteuid() == 0) {
        run.prefix = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        CliRun probe = run_cli({"--version"}, scratch.path, run.prefix, run.program);
        if (probe.status != 0)
            run.skip = "cannot run as user 65534 through setpriv (" + std::to_string(probe.status) + "): " + probe.err;
    }
    return run;
}

TEST(BadInput, a_file_without_permission)
{
    ScratchFolder scratch;
    UnprivilegedRun as = unprivileged(scratch, 0755);
    if (!as.skip.empty())
        GTEST_SKIP() << as.skip;
    write_whole_file(scratch / "locked.mdr", {0});
    chmod((scratch / "locked.mdr").c_str(), 0);
    write_whole_file(scratch / "open.mdr", {0});
    chmod((scratch / "open.mdr").c_str(), 0644);
    CliRun run = run_cli({"check", "locked.mdr", "open.mdr"}, scratch.path, as.prefix, as.program);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "locked.mdr: cannot read: Permission denied\n");
    EXPECT_EQ(run.out, "open.mdr: damaged: no valid header, 0 of 0 sectors bad, 0 of 0 entries damaged\n");
}

// A cartridge made read-only is not rewritten, though its folder would let a rename
// replace it.
TEST(BadInput, a_read_only_cartridge_is_not_changed_in_place)
{
    ScratchFolder scratch;
    UnprivilegedRun as = unprivileged(scratch, 0777);
    if (!as.skip.empty())
        GTEST_SKIP() << as.skip;
    const std::vector<uint8_t> original = read_whole_file(std::string(LOOPCART_SAMPLES_DIR) + "/healthy.mdr");
    write_whole_file(scratch / "kept.mdr", original);
    chmod((scratch / "kept.mdr").c_str(), 0444);
    CliRun run = run_cli({"label", "kept.mdr", "NEW"}, scratch.path, as.prefix, as.program);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("Permission denied"), std::string::npos) << run.err;
    EXPECT_EQ(read_whole_file(scratch / "kept.mdr"), original);
    EXPECT_EQ(folder_names(scratch.path), (std::vector<std::string>{"kept.mdr", "loopcart-cli"}));
}

}  // namespace
