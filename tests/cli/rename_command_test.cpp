// loopcart-cli rename: the new name on every record of the entry picked,
// byte for byte; damage neither hidden nor made; every refusal leaving the
// folder as it was.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "tests/cli/cli_run.h"
#include "tests/cli/refusals.h"
#include "tests/support/cartridge_builder.h"
#include "tests/support/image_files.h"

namespace {

// Renames entries in copies of the sample cartridges and judges the result in two ways: against an
// image patched here by hand, or by what check reports afterwards. A last test passes the renames
// that must fail to expect_refusals. The image below is scratch space shared by the tests: one
// loads a sample into it and another builds a cartridge in it.
CartridgeImage image;

TEST(RenameCommand, every_record_of_the_entry_gets_the_name)
{
    ScratchFolder scratch;
    write_whole_file(scratch / "h.mdr", read_whole_file(SAMPLES + "healthy.mdr"));
    CliRun run = run_cli({"rename", "h.mdr", "demo", "intro \u00A3"}, scratch.path);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "h.mdr: renamed #1 \"demo      \" to \"intro \u00A3   \"\n");
    ASSERT_TRUE(load_image(SAMPLES + "healthy.mdr", image));
    // Only the sectors at 4 and 6 may differ from the sample, and the whole-file comparison below
    // covers the rest. The copy spans the full padded name, so no tail of the old one stays, and
    // it comes before seal_sector so that the new bytes are the ones sealed.
    for (int p : {4, 6}) {
        std::memcpy(sector_at(image, p) + FILE_NAME, padded_name("intro \x60").bytes, SPECTRUM_NAME_LENGTH);
        seal_sector(sector_at(image, p));
    }
    EXPECT_EQ(read_whole_file(scratch / "h.mdr"), image_bytes(image));

    // Its own name again changes no byte.
    CliRun same = run_cli({"rename", "h.mdr", "#1", "intro \u00A3"}, scratch.path);
    // An entry's own name must not count as taken, unlike the name of another entry, which is
    // refused.
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(read_whole_file(scratch / "h.mdr"), image_bytes(image));
}

TEST(RenameCommand, a_damaged_entry_keeps_its_damage)
{
    ScratchFolder scratch;
    write_whole_file(scratch / "d.mdr", read_whole_file(SAMPLES + "damaged.mdr"));
    EXPECT_EQ(run_cli({"rename", "d.mdr", "sum255", "sum"}, scratch.path).status, 0);
    // Picked by number because "gap" names both #2 and #3.
    EXPECT_EQ(run_cli({"rename", "d.mdr", "#3", "rest"}, scratch.path).status, 0);
    CliRun check = run_cli({"check", "--quiet", "d.mdr"}, scratch.path);
    EXPECT_EQ(check.out, "d.mdr: damaged: 5 of 60 sectors bad, 6 of 9 entries damaged, 1 FORMAT mark\n");
    CliRun full = run_cli({"check", "d.mdr"}, scratch.path);
    // The renamed entry must still be reported with its bad record; a rename that made sector 34
    // look sound would lose this line.
    EXPECT_NE(full.out.find("d.mdr: #7 \"sum       \" damaged: record 1 on bad sector 34\n"), std::string::npos)
        << full.out;
    EXPECT_NE(full.out.find("d.mdr: #3 \"rest      \" damaged: records 0-1 missing\n"), std::string::npos) << full.out;
}

TEST(RenameCommand, refusals_write_nothing)
{
    ScratchFolder scratch;
    write_whole_file(scratch / "h.mdr", read_whole_file(SAMPLES + "healthy.mdr"));
    write_whole_file(scratch / "d.mdr", read_whole_file(SAMPLES + "damaged.mdr"));
    write_whole_file(scratch / "p.mdr", read_whole_file(SAMPLES + "protected.mdr"));
    // Five entries share the name "twin", with #3 left out, so the refusal has to list more than
    // two numbers.
    build_five_of_one_name(image);
    write_whole_file(scratch / "t.mdr", image_bytes(image));
    // A name to look up matches despite its trailing spaces and is quoted as typed: "twin   "
    // finds the five twins. In the last row p.mdr is the output, so it is refused for existing and
    // not for its protection.
    const std::vector<Refusal> refusals = {
        {{"rename", "h.mdr", "demo", "bars"}, "h.mdr: #6 \"bars      \" has that name already"},
        {{"rename", "d.mdr", "gap", "one"}, "d.mdr: \"gap\" names #2 and #3: pick one by its number"},
        {{"rename", "t.mdr", "twin   ", "one"},
         "t.mdr: \"twin   \" names #1, #2, #4, #5 and #6: pick one by its number"},
        {{"rename", "h.mdr", "nothing", "one"}, "h.mdr: no entry named \"nothing\""},
        {{"rename", "h.mdr", "#9", "one"}, "h.mdr: no entry #9: the catalogue lists 6"},
        {{"rename", "h.mdr", "demo", " "}, "h.mdr: name \" \" is empty: a name needs a character other than a space"},
        {{"rename", "h.mdr", "demo", "\u2022"}, "h.mdr: name: character 1, U+2022, cannot be in a Spectrum name"},
        {{"rename", "p.mdr", "bars", "one"}, "p.mdr: write-protected: --force writes all the same"},
        {{"rename", "h.mdr", "demo", "one", "-o", "p.mdr"}, "p.mdr: exists; --force replaces it"},
    };
    expect_refusals(refusals, scratch.path);
}

}  // namespace
