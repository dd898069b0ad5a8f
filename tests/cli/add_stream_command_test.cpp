// loopcart-cli add-stream: a file's bytes as a stream, byte for byte where
// the record layout puts them, an empty file as one empty record, --replace,
// and every refusal leaving the folder as it was.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tests/cli/cli_run.h"
#include "tests/cli/refusals.h"
#include "tests/support/cartridge_builder.h"
#include "tests/support/tap_builder.h"

namespace {

CartridgeImage image;

TEST(AddStreamCommand, the_bytes_go_on_every_other_free_sector_as_print_writes_them)
{
    ScratchFolder scratch;
    format_cartridge(image, 10, "BLANK");
    write_whole_file(scratch / "c.mdr", image_bytes(image));
    const Bytes notes = pattern_bytes(600, 5);
    write_whole_file(scratch / "notes.txt", notes);
    write_whole_file(scratch / "nothing.txt", {});

    CliRun run = run_cli({"add-stream", "c.mdr", "notes", "notes.txt"}, scratch.path);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "c.mdr: added stream \"notes     \" of 600 bytes in 2 sectors; 8 of 10 sectors free\n");
    CliRun empty = run_cli({"add-stream", "c.mdr", "\u00A9 empty", "nothing.txt"}, scratch.path);
    EXPECT_EQ(empty.status, 0) << empty.err;
    EXPECT_EQ(empty.out, "c.mdr: added stream \"\u00A9 empty   \" of 0 bytes in 1 sector; 7 of 10 sectors free\n");

    const int notes_sectors[] = {0, 2};
    const int empty_sectors[] = {1};  // the first free sector from position 0
    write_file(image, notes_sectors, "notes", false, notes.data(), int(notes.size()));
    write_file(image, empty_sectors, "\x7F empty", false, nullptr, 0);
    EXPECT_EQ(read_whole_file(scratch / "c.mdr"), image_bytes(image));

    ASSERT_EQ(run_cli({"export", "c.mdr", "--raw", "raw"}, scratch.path).status, 0);
    EXPECT_EQ(read_whole_file(scratch / "raw/notes"), notes);
    EXPECT_EQ(read_whole_file(scratch / "raw/\u00A9 empty"), Bytes{});
}

TEST(AddStreamCommand, replace_takes_the_place_of_an_entry_of_that_name)
{
    ScratchFolder scratch;
    write_whole_file(scratch / "h.mdr", read_whole_file(SAMPLES + "healthy.mdr"));
    write_whole_file(scratch / "log.txt", {'h', 'e', 'l', 'l', 'o'});
    CliRun run = run_cli({"add-stream", "h.mdr", "log", "log.txt", "--replace"}, scratch.path);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "h.mdr: added stream \"log       \" of 5 bytes in 1 sector, replacing 1 entry; 60 of 80 sectors free\n");
    ASSERT_EQ(run_cli({"export", "h.mdr", "log", "--raw", "raw"}, scratch.path).status, 0);
    EXPECT_EQ(read_whole_file(scratch / "raw/log"), (Bytes{'h', 'e', 'l', 'l', 'o'}));
    EXPECT_EQ(run_cli({"check", "h.mdr"}, scratch.path).status, 0);
}

TEST(AddStreamCommand, refusals_write_nothing)
{
    ScratchFolder scratch;
    write_whole_file(scratch / "h.mdr", read_whole_file(SAMPLES + "healthy.mdr"));
    write_whole_file(scratch / "p.mdr", read_whole_file(SAMPLES + "protected.mdr"));
    write_whole_file(scratch / "e.mdr", {0});
    write_whole_file(scratch / "x.txt", {'x'});
    write_whole_file(scratch / "81.bin", Bytes(80 * 512 + 1, 'a'));  // a record more than 80 sectors hold
    write_whole_file(scratch / "60.bin", Bytes(59 * 512 + 1, 'b'));  // a record more than the 59 free sectors hold
    shell_output("mkdir '" + scratch / "dir" + "' && truncate -s 16777217 '" + scratch / "huge.bin" + "'");
    const std::vector<Refusal> refusals = {
        {{"add-stream", "h.mdr", "log", "x.txt"},
         "h.mdr: name \"log       \" (x.txt) is already on the cartridge as #5: --replace replaces it"},
        {{"add-stream", "h.mdr", "big", "81.bin"}, "81.bin: \"big       \" needs 81 sectors, the cartridge has 80"},
        {{"add-stream", "h.mdr", "more", "60.bin"}, "h.mdr: needs 60 free sectors, 59 are free"},
        {{"add-stream", "h.mdr", "huge", "huge.bin"},
         "huge.bin: 16777217 bytes: the files to add come to more than 16777216 bytes, far more than a cartridge "
         "holds"},
        {{"add-stream", "h.mdr", "new", "missing.txt"}, "missing.txt: cannot read: No such file or directory"},
        {{"add-stream", "h.mdr", "new", "dir"}, "dir: cannot read: Is a directory"},
        {{"add-stream", "h.mdr", "ABCDEFGHIJK", "x.txt"},
         "h.mdr: name \"ABCDEFGHIJK\" has 11 characters; at most 10 fit"},
        {{"add-stream", "p.mdr", "new", "x.txt"}, "p.mdr: write-protected: --force writes all the same"},
        {{"add-stream", "e.mdr", "new", "x.txt"}, "e.mdr: no valid header: nothing formatted to write on"},
        {{"add-stream", "h.mdr", "new", "x.txt", "-o", "p.mdr"}, "p.mdr: exists; --force replaces it"},
    };
    expect_refusals(refusals, scratch.path);
}

}  // namespace
