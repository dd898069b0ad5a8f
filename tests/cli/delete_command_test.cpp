// loopcart-cli delete: an entry picked by name or number becomes free
// sectors as an erase leaves them, byte for byte; a name that picks several
// entries (each listed) and every other refusal leave the folder as it was.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "tests/cli/cli_run.h"
#include "tests/cli/refusals.h"
#include "tests/support/cartridge_builder.h"
#include "tests/support/image_files.h"

namespace {

CartridgeImage image;

// `path` with the records on `positions` made free: descriptor and data 0, checksums right.
std::vector<uint8_t> with_records_cleared(const std::string& path, std::vector<int> positions)
{
    EXPECT_TRUE(load_image(path, image));
    for (int p : positions) {
        uint8_t* s = sector_at(image, p);
        std::memset(s + RECORD_FLAG, 0, SECTOR_SIZE - RECORD_FLAG);
        seal_sector(s);
    }
    return image_bytes(image);
}

TEST(DeleteCommand, the_entry_picked_becomes_free_sectors)
{
    ScratchFolder scratch;
    struct Case {
        std::string sample;
        std::vector<std::string> arguments;
        std::vector<int> positions;
        std::string line;
    };
    const Case cases[] = {
        {"healthy.mdr", {"log"}, {50, 52}, "c.mdr: deleted #5 \"log       \" (2 sectors); 61 of 80 sectors free"},
        {"healthy.mdr", {"#6"}, {60}, "c.mdr: deleted #6 \"bars      \" (1 sector); 60 of 80 sectors free"},
        {"healthy.mdr", {"screen  "}, {10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36},
         "c.mdr: deleted #2 \"screen    \" (14 sectors); 73 of 80 sectors free"},
        // The second "gap", by number: record 2 alone at position 13.
        {"damaged.mdr", {"#3"}, {13}, "c.mdr: deleted #3 \"gap       \" (1 sector); 44 of 60 sectors free"},
        {"protected.mdr", {"bars", "--force"}, {6},
         "c.mdr: deleted #1 \"bars      \" (1 sector); 23 of 24 sectors free"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sample + " " + c.arguments[0]);
        write_whole_file(scratch / "c.mdr", read_whole_file(SAMPLES + c.sample));
        CliRun run = run_cli(joined({"delete", "c.mdr"}, c.arguments), scratch.path);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.line + "\n");
        EXPECT_EQ(read_whole_file(scratch / "c.mdr"), with_records_cleared(SAMPLES + c.sample, c.positions));
    }
    EXPECT_EQ(folder_names(scratch.path), std::vector<std::string>{"c.mdr"});
}

TEST(DeleteCommand, refusals_write_nothing)
{
    ScratchFolder scratch;
    write_whole_file(scratch / "h.mdr", read_whole_file(SAMPLES + "healthy.mdr"));
    write_whole_file(scratch / "d.mdr", read_whole_file(SAMPLES + "damaged.mdr"));
    write_whole_file(scratch / "p.mdr", read_whole_file(SAMPLES + "protected.mdr"));
    write_whole_file(scratch / "e.mdr", {0});
    build_five_of_one_name(image);
    write_whole_file(scratch / "t.mdr", image_bytes(image));
    const std::vector<Refusal> refusals = {
        {{"delete", "d.mdr", "gap"}, "d.mdr: \"gap\" names #2 and #3: pick one by its number"},
        {{"delete", "t.mdr", "twin"}, "t.mdr: \"twin\" names #1, #2, #4, #5 and #6: pick one by its number"},
        {{"delete", "d.mdr", "gap   "}, "d.mdr: \"gap   \" names #2 and #3: pick one by its number"},
        {{"delete", "h.mdr", "DEMO"}, "h.mdr: no entry named \"DEMO\""},
        {{"delete", "h.mdr", "#7"}, "h.mdr: no entry #7: the catalogue lists 6"},
        {{"delete", "h.mdr", "#0"}, "h.mdr: no entry #0: the catalogue lists 6"},
        {{"delete", "e.mdr", "x"}, "e.mdr: no entry named \"x\""},
        {{"delete", "p.mdr", "bars"}, "p.mdr: write-protected: --force writes all the same"},
        {{"delete", "h.mdr", "log", "-o", "d.mdr"}, "d.mdr: exists; --force replaces it"},
        {{"delete", "missing.mdr", "log"}, "missing.mdr: cannot read: No such file or directory"},
    };
    expect_refusals(refusals, scratch.path);
}

}  // namespace
