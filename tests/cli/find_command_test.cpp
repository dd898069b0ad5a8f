// loopcart-cli find over a folder holding a cartridge and a zip of others:
// names by pattern, text in listings and streams, JSON, the exit status.
#include <gtest/gtest.h>
#include <filesystem>
#include <nlohmann/json.hpp>
#include "tests/cli/cli_run.h"
#include "tests/support/zip_builder.h"

namespace {

struct Collection {
    ScratchFolder folder;
    Collection()
    {
        std::filesystem::create_directories(folder / "coll/sub");
        write_whole_file(folder / "coll/healthy.mdr", read_whole_file(SAMPLES + "healthy.mdr"));
        write_whole_file(folder / "coll/sub/games.zip",
                         zip_bytes({{"damaged.mdr", read_whole_file(SAMPLES + "damaged.mdr")},
                                    {"notes.txt", {'x'}}}));
        write_whole_file(folder / "coll/sub/notes.txt", {'x'});
    }
};

TEST(FindCommand, NamesByPatternAcrossFoldersAndArchives)
{
    Collection c;
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::vector<std::string> lines;
    } cases[] = {
        {{"find", "S*", "coll"},
         0,
         {"coll/healthy.mdr: #2 \"screen    \"", "coll/healthy.mdr: #3 \"scores    \"",
          "coll/sub/games.zip/damaged.mdr: #7 \"sum255    \""}},
        {{"find", "?ap", "coll"}, 0, {"coll/sub/games.zip/damaged.mdr: #2 \"gap       \"",
                                       "coll/sub/games.zip/damaged.mdr: #3 \"gap       \""}},
        {{"find", "bars", "coll/healthy.mdr"}, 0, {"coll/healthy.mdr: #6 \"bars      \""}},
        {{"find", "--text", "draw 0,120", "coll"}, 0,
         {"coll/healthy.mdr: #6 \"bars      \":    30 INK i: PLOT i*32+8,20: DRAW 0,120"}},
        {{"find", "nothing*", "coll"}, 1, {}},
    };
    for (const auto& k : cases) {
        const CliRun run = run_cli(k.arguments, c.folder.path);
        EXPECT_EQ(run.status, k.status) << k.arguments[1] << run.err;
        EXPECT_EQ(lines_of(run.out), k.lines) << k.arguments[1];
    }
    const CliRun json = run_cli({"find", "--json", "gap", "coll"}, c.folder.path);
    const nlohmann::json found = nlohmann::json::parse(json.out);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1]["file"], "coll/sub/games.zip/damaged.mdr");
    EXPECT_EQ(found[1]["index"], 3);
    EXPECT_EQ(found[1]["name"], "gap       ");
}

TEST(FindCommand, AnUnreadableFileIsNamedAndTheRestSearched)
{
    Collection c;
    write_whole_file(c.folder / "coll/broken.mdr", {1, 2});
    const CliRun run = run_cli({"find", "bars", "coll"}, c.folder.path);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(lines_of(run.out), (std::vector<std::string>{"coll/healthy.mdr: #6 \"bars      \""}));
    EXPECT_NE(run.err.find("coll/broken.mdr: not an MDR image"), std::string::npos) << run.err;
}

}  // namespace
