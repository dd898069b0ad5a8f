// loopcart-cli diff on the samples and on hand-made pairs: a renamed file, a
// spoiled sector, a sector missing from one image, write protection.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "tests/cli/cli_run.h"

namespace {

TEST(DiffCommand, TheSameImageTwiceIsAlike)
{
    for (const char* name : {"healthy.mdr", "damaged.mdr", "crowded.mdr"}) {
        const CliRun run = run_cli({"diff", SAMPLES + name, SAMPLES + name});
        EXPECT_EQ(run.status, 0) << name;
        EXPECT_EQ(lines_of(run.out).size(), 1u) << run.out;
        EXPECT_NE(run.out.find("hold the same sectors alike"), std::string::npos) << run.out;
    }
}

TEST(DiffCommand, EachDifferenceHasItsLineAndItsJson)
{
    ScratchFolder folder;
    write_whole_file(folder / "a.mdr", read_whole_file(SAMPLES + "healthy.mdr"));
    write_whole_file(folder / "b.mdr", read_whole_file(SAMPLES + "healthy.mdr"));
    ASSERT_EQ(run_cli({"rename", "b.mdr", "bars", "bars2"}, folder.path).status, 0);
    ASSERT_EQ(run_cli({"protect", "b.mdr"}, folder.path).status, 0);
    std::vector<uint8_t> b = read_whole_file(folder / "b.mdr");
    b[SECTOR_SIZE * 30 + DATA + 100] ^= 0xFF;                     // screen's record on sector 30
    b.erase(b.begin() + SECTOR_SIZE * 79, b.end() - 1);          // the last sector missing
    write_whole_file(folder / "b.mdr", b);

    const CliRun run = run_cli({"diff", "a.mdr", "b.mdr"}, folder.path);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(lines_of(run.out),
              (std::vector<std::string>{
                  "write protection: off in a.mdr, on in b.mdr",
                  "#2 \"screen    \" changed: 6921 bytes in a.mdr, 6921 bytes in b.mdr (#2 \"screen    \")",
                  "#6 \"bars      \": only in a.mdr",
                  "#6 \"bars2     \": only in b.mdr",
                  "sector number 1: only in a.mdr, at sector 79",
                  "sector number 20: record descriptor differs (sector 60 in a.mdr, 60 in b.mdr); both copies "
                  "pass their checksums",
                  "sector number 50: data differs (sector 30 in a.mdr, 30 in b.mdr); a.mdr's copy passes its "
                  "checksums, b.mdr's fails",
                  "a.mdr and b.mdr differ: 3 entries, 3 sectors"}));

    const CliRun json_run = run_cli({"diff", "a.mdr", "b.mdr", "--json"}, folder.path);
    EXPECT_EQ(json_run.status, 1);
    const nlohmann::json json = nlohmann::json::parse(json_run.out);
    EXPECT_FALSE(json["alike"]);
    EXPECT_EQ(json["label"]["a"], "DEMO      ");
    EXPECT_FALSE(json["label"]["differs"]);
    EXPECT_EQ(json["write_protected"]["b"], true);
    ASSERT_EQ(json["entries"].size(), 3u);
    EXPECT_EQ(json["entries"][1]["change"], "removed");
    EXPECT_EQ(json["entries"][1]["a"]["name"], "bars      ");
    EXPECT_TRUE(json["entries"][1]["b"].is_null());
    ASSERT_EQ(json["sectors"].size(), 3u);
    EXPECT_EQ(json["sectors"][0]["number"], 1);
    EXPECT_TRUE(json["sectors"][0]["b"].is_null());
    EXPECT_EQ(json["sectors"][2]["differs"], nlohmann::json::array({"data"}));
    EXPECT_EQ(json["sectors"][2]["b"]["sound"], false);
}

TEST(DiffCommand, AnUnreadableImageIsTrouble)
{
    ScratchFolder folder;
    write_whole_file(folder / "short.mdr", {1, 2, 3});
    const CliRun run = run_cli({"diff", SAMPLES + "healthy.mdr", folder / "short.mdr"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("short.mdr: not an MDR image"), std::string::npos) << run.err;
}

}  // namespace
