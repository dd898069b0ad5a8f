// Cartridges read in place from zip and gzip files by the reading commands:
// the same results as the files themselves, each bad member named without
// stopping the rest, and the writing commands refusing archives.
#include <gtest/gtest.h>
#include "tests/cli/cli_run.h"
#include "tests/support/zip_builder.h"

namespace {

std::vector<uint8_t> sample(const char* name) { return read_whole_file(SAMPLES + name); }

// The samples' lines with "DIR/NAME" put for "NAME".
std::string with_prefix(std::string text, const std::string& name, const std::string& prefixed)
{
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + prefixed.size()))
        if (at == 0 || text[at - 1] == '\n' || text[at - 1] == '"')
            text.replace(at, name.size(), prefixed);
    return text;
}

TEST(ArchiveInput, ListCheckShowAndExportReadAZipAsTheFilesThemselves)
{
    ScratchFolder folder;
    const char* names[] = {"healthy.mdr", "damaged.mdr", "crowded.mdr"};
    std::vector<ZipEntry> entries;
    for (const char* name : names) {
        entries.push_back({name, sample(name)});
        write_whole_file(folder / name, sample(name));
    }
    write_whole_file(folder / "games.zip", zip_bytes(entries));
    write_whole_file(folder / "healthy.mdr.gz", gzip_bytes(sample("healthy.mdr")));

    for (const char* verb : {"list", "check"}) {
        for (bool json : {false, true}) {
            SCOPED_TRACE(std::string(verb) + (json ? " --json" : ""));
            std::vector<std::string> plain_args = {verb};
            std::vector<std::string> zip_args = {verb, "games.zip"};
            for (const char* name : names)
                plain_args.push_back(name);
            if (json) {
                plain_args.push_back("--json");
                zip_args.push_back("--json");
            }
            const CliRun plain = run_cli(plain_args, folder.path);
            const CliRun zipped = run_cli(zip_args, folder.path);
            EXPECT_EQ(zipped.status, plain.status);
            std::string expected = plain.out;
            std::string expected_err = plain.err;
            for (const char* name : names) {
                expected = with_prefix(expected, name, std::string("games.zip/") + name);
                expected_err = with_prefix(expected_err, name, std::string("games.zip/") + name);
            }
            EXPECT_EQ(zipped.out, expected);
            EXPECT_EQ(zipped.err, expected_err);
        }
    }
    const CliRun gz = run_cli({"list", "healthy.mdr.gz"}, folder.path);
    EXPECT_EQ(gz.out, with_prefix(run_cli({"list", "healthy.mdr"}, folder.path).out, "healthy.mdr", "healthy.mdr.gz"));

    for (const char* path : {"games.zip/healthy.mdr", "games.zip/HEALTHY.MDR", "healthy.mdr.gz"}) {
        const CliRun show = run_cli({"show", path, "bars"}, folder.path);
        EXPECT_EQ(show.status, 0) << path << show.err;
        EXPECT_EQ(show.out, run_cli({"show", "healthy.mdr", "bars"}, folder.path).out) << path;
    }
    EXPECT_EQ(run_cli({"export", "games.zip/healthy.mdr", "screen", "--raw", "screen.bin"}, folder.path).status, 0);
    EXPECT_EQ(run_cli({"export", "healthy.mdr", "screen", "--raw", "screen2.bin"}, folder.path).status, 0);
    EXPECT_EQ(read_whole_file(folder / "screen.bin"), read_whole_file(folder / "screen2.bin"));

    const CliRun several = run_cli({"show", "games.zip", "bars"}, folder.path);
    EXPECT_EQ(several.status, 2);
    EXPECT_EQ(several.err, "games.zip: holds 3 cartridges; name one as games.zip/NAME\n");
}

// Bad members and bad archives each get their line; the good ones are still read.
TEST(ArchiveInput, EachBadArchiveIsNamedAndTheRestGoesOn)
{
    ScratchFolder folder;
    const std::vector<uint8_t> healthy = sample("healthy.mdr");
    ZipEntry bomb = {"bomb.mdr", std::vector<uint8_t>(4 << 20, 0)};
    bomb.claimed_size = int64_t(healthy.size());
    ZipEntry secret = {"secret.mdr", healthy};
    secret.flags = 1;
    ZipEntry spoiled = {"crc.mdr", healthy};
    spoiled.wrong_crc = true;
    write_whole_file(folder / "bad.zip", zip_bytes({{"../up.mdr", healthy}, {"inner.zip", {1}}, bomb, secret, spoiled,
                                                    {"readme.txt", {1}}, {"good.mdr", healthy}}));
    std::vector<uint8_t> cut = zip_bytes({{"healthy.mdr", healthy}});
    cut.resize(cut.size() / 2);
    write_whole_file(folder / "cut.zip", cut);
    write_whole_file(folder / "healthy.mdr", healthy);

    const CliRun check = run_cli({"check", "bad.zip", "cut.zip", "healthy.mdr"}, folder.path);
    EXPECT_EQ(check.status, 2);
    EXPECT_EQ(check.err,
              "bad.zip/../up.mdr: a member name that points outside the archive; passed over\n"
              "bad.zip/inner.zip: an archive inside an archive, which is not opened; unpack the outer one first\n"
              "bad.zip/bomb.mdr: unpacks to more than 137,923 bytes, larger than any cartridge; not unpacked further\n"
              "bad.zip/secret.mdr: encrypted in the archive; unpack it with its password first\n"
              "bad.zip/crc.mdr: damaged in the archive: its bytes do not add up to what the archive says\n"
              "cut.zip: not a zip archive, or one cut short: no zip directory at its end\n");
    EXPECT_EQ(lines_of(check.out), (std::vector<std::string>{
                                       "bad.zip/good.mdr: sound: 0 of 80 sectors bad, 0 of 6 entries damaged",
                                       "healthy.mdr: sound: 0 of 80 sectors bad, 0 of 6 entries damaged"}));
}

TEST(ArchiveInput, WritingCommandsRefuseArchivesAndLeaveThemAsTheyWere)
{
    ScratchFolder folder;
    const std::vector<uint8_t> zip = zip_bytes({{"healthy.mdr", sample("healthy.mdr")}});
    write_whole_file(folder / "games.zip", zip);
    write_whole_file(folder / "h.mdr.gz", gzip_bytes(sample("healthy.mdr")));
    const std::vector<std::vector<std::string>> commands = {
        {"rename", "games.zip/healthy.mdr", "bars", "bars2"},
        {"delete", "games.zip", "bars"},
        {"label", "h.mdr.gz", "NEW"},
        {"protect", "games.zip/healthy.mdr"},
        {"merge", "games.zip", "h.mdr.gz", "-o", "out.mdr"},
    };
    const auto before = folder_files(folder.path);
    for (const auto& arguments : commands) {
        const CliRun run = run_cli(arguments, folder.path);
        EXPECT_EQ(run.status, 2) << arguments[0];
        EXPECT_NE(run.err.find(arguments[1] + ": "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("unpack"), std::string::npos) << run.err;
    }
    EXPECT_EQ(folder_files(folder.path), before);
}

}  // namespace
