// loopcart-cli add: TAP files made here from first principles go on a
// cartridge where the record layout says and export back as the same bytes;
// --replace, -o, --force, blocks without a header as --name describes them,
// and every refusal with its numbers, leaving the folder as it was.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tests/cli/cli_run.h"
#include "tests/cli/refusals.h"
#include "tests/support/cartridge_builder.h"
#include "tests/support/tap_builder.h"

namespace {

CartridgeImage image;

// 10 PRINT "HI": line number big-endian, length, PRINT token, the string, ENTER.
const Bytes PROGRAM = {0x00, 0x0A, 0x06, 0x00, 0xF5, '"', 'H', 'I', '"', 0x0D};
const Bytes CODE = pattern_bytes(1000, 1);
const Bytes TWO_FILES = joined({tap_standard_file(0, "hello", 10, uint16_t(PROGRAM.size()), PROGRAM),
                                tap_standard_file(3, "code", 30000, 32768, CODE)});
const Bytes DEMO = tap_standard_file(0, "demo", 10, uint16_t(PROGRAM.size()), PROGRAM);
const Bytes HEADERLESS = tap_block(0xFF, pattern_bytes(100, 2));

// What a file's records hold: its 9-byte FileHeader, then the payload.
Bytes contents(const Bytes& file_header, const Bytes& payload) { return joined({file_header, payload}); }

// The folder every test of this file works in.
struct Folder {
    ScratchFolder scratch;
    Folder()
    {
        format_cartridge(image, 20, "BLANK");
        write_whole_file(scratch / "c.mdr", image_bytes(image));
        write_whole_file(scratch / "h.mdr", read_whole_file(SAMPLES + "healthy.mdr"));
        write_whole_file(scratch / "p.mdr", read_whole_file(SAMPLES + "protected.mdr"));
        write_whole_file(scratch / "two.tap", TWO_FILES);
        write_whole_file(scratch / "demo.tap", DEMO);
        write_whole_file(scratch / "raw.tap", HEADERLESS);
    }
    CliRun run(const std::vector<std::string>& arguments) const { return run_cli(arguments, scratch.path); }
    std::vector<uint8_t> file(const std::string& name) const { return read_whole_file(scratch / name); }
};

TEST(AddCommand, files_go_on_every_other_free_sector_and_export_as_the_same_tap)
{
    Folder folder;
    CliRun run = folder.run({"add", "c.mdr", "two.tap"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "c.mdr: added 2 files in 3 sectors; 17 of 20 sectors free\n");

    // hello: a program at PROG (23813 = 0x5D05) of 10 bytes, LINE 10; code: 1000 bytes at 30000.
    format_cartridge(image, 20, "BLANK");
    const Bytes hello = contents({0, 10, 0, 0x05, 0x5D, 10, 0, 10, 0}, PROGRAM);
    const Bytes code = contents({3, 0xE8, 0x03, 0x30, 0x75, 0x00, 0x80, 0xFF, 0xFF}, CODE);
    const int hello_sectors[] = {0};
    const int code_sectors[] = {2, 4};
    write_file(image, hello_sectors, "hello", true, hello.data(), int(hello.size()));
    write_file(image, code_sectors, "code", true, code.data(), int(code.size()));
    EXPECT_EQ(folder.file("c.mdr"), image_bytes(image));

    CliRun back = folder.run({"export", "c.mdr", "-o", "back.tap"});
    EXPECT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(folder.file("back.tap"), TWO_FILES);
}

TEST(AddCommand, replace_takes_the_place_of_an_entry_of_that_name)
{
    Folder folder;
    CliRun run = folder.run({"add", "h.mdr", "demo.tap", "--replace"});
    EXPECT_EQ(run.status, 0) << run.err;
    // demo's 2 sectors come free and the new one takes position 0, free before.
    EXPECT_EQ(run.out, "h.mdr: added 1 file in 1 sector, replacing 1 entry; 60 of 80 sectors free\n");
    CliRun list = folder.run({"list", "h.mdr"});
    const std::vector<std::string> want = {
        "h.mdr: \"DEMO      \", 80 sectors: 20 in use, 60 free, 0 bad, not write-protected",
        "    #1   F \"demo      \"     19 bytes   1 record   Program LINE 10",
        "    #2   F \"screen    \"   6921 bytes  14 records  Bytes 16384,6912",
        "    #3   F \"scores    \"     62 bytes   1 record   Number array s()",
        "    #4   F \"names     \"     46 bytes   1 record   Character array n$()",
        "    #5   S \"log       \"    874 bytes   2 records",
        "    #6   F \"bars      \"    117 bytes   1 record   Program",
    };
    EXPECT_EQ(lines_of(list.out), want);
    EXPECT_EQ(folder.run({"export", "h.mdr", "demo", "-o", "demo-back.tap"}).status, 0);
    EXPECT_EQ(folder.file("demo-back.tap"), DEMO);
}

TEST(AddCommand, output_elsewhere_leaves_the_cartridge_and_equals_the_change_in_place)
{
    Folder folder;
    const std::vector<uint8_t> healthy = folder.file("h.mdr");
    write_whole_file(folder.scratch / "in-place.mdr", healthy);
    CliRun elsewhere = folder.run({"add", "h.mdr", "demo.tap", "two.tap", "--replace", "-o", "out.mdr"});
    EXPECT_EQ(elsewhere.status, 0) << elsewhere.err;
    EXPECT_EQ(elsewhere.out,
              "out.mdr: added 3 files in 4 sectors, replacing 1 entry; 57 of 80 sectors free (from h.mdr)\n");
    EXPECT_EQ(folder.file("h.mdr"), healthy);
    CliRun in_place = folder.run({"add", "in-place.mdr", "demo.tap", "two.tap", "--replace"});
    EXPECT_EQ(in_place.status, 0) << in_place.err;
    EXPECT_EQ(folder.file("in-place.mdr"), folder.file("out.mdr"));
    EXPECT_NE(folder.file("out.mdr"), healthy);
}

TEST(AddCommand, force_writes_on_a_write_protected_cartridge_which_stays_protected)
{
    Folder folder;
    CliRun run = folder.run({"add", "p.mdr", "two.tap", "--force"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "p.mdr: added 2 files in 3 sectors; 19 of 24 sectors free\n");
    EXPECT_EQ(folder.file("p.mdr").back(), 1);
    CliRun list = folder.run({"list", "p.mdr"});
    EXPECT_EQ(lines_of(list.out).size(), 5u) << list.out;
}

// A block without a header, as --name, --code, --program and --line describe it.
TEST(AddCommand, a_headerless_block_becomes_the_file_described)
{
    Folder folder;
    const Bytes payload(HEADERLESS.begin() + 3, HEADERLESS.end() - 1);
    write_whole_file(folder.scratch / "prog.tap", tap_block(0xFF, PROGRAM));
    struct Case { std::vector<std::string> arguments; Bytes tap; };
    const Case cases[] = {
        // CODE keeps 0xFFFF in parameter 2, as SAVE *"m" leaves it.
        {{"raw.tap", "--name", "tune", "--code", "40000"}, tap_standard_file(3, "tune", 40000, 0xFFFF, payload)},
        {{"prog.tap", "--name", "prog", "--program", "--line", "20"},
         tap_standard_file(0, "prog", 20, uint16_t(PROGRAM.size()), PROGRAM)},
        {{"prog.tap", "--name", "still", "--program"},
         tap_standard_file(0, "still", 0x8000, uint16_t(PROGRAM.size()), PROGRAM)},
        // Headers in one TAP, the block without one in the next.
        {{"two.tap", "raw.tap", "--name", "\u00A3tune", "--code", "0"},
         joined({TWO_FILES, tap_standard_file(3, "\x60tune", 0, 0xFFFF, payload)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[2]);
        format_cartridge(image, 20, "BLANK");
        write_whole_file(folder.scratch / "c.mdr", image_bytes(image));
        CliRun run = folder.run(joined({"add", "c.mdr"}, c.arguments));
        EXPECT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(folder.run({"export", "c.mdr", "-o", "back.tap", "--force"}).status, 0);
        EXPECT_EQ(autostart_normalised(folder.file("back.tap")), autostart_normalised(c.tap));
    }
    CliRun list = folder.run({"list", "c.mdr"});
    EXPECT_NE(list.out.find("\"\u00A3tune     \"    109 bytes   1 record   Bytes 0,100"), std::string::npos)
        << list.out;
}

// A header whose name is all spaces is refused as new, rename and label refuse
// a blank name; --name alone gives it one, and the header says the rest.
TEST(AddCommand, a_header_named_all_spaces_takes_the_name_given)
{
    Folder folder;
    const Bytes blank = tap_standard_file(3, "", 30000, 32768, CODE);
    write_whole_file(folder.scratch / "blank.tap", blank);
    write_whole_file(folder.scratch / "demo-blank.tap", joined({DEMO, blank}));
    write_whole_file(folder.scratch / "twice.tap", joined({blank, blank}));
    const std::string empty = ": name \"          \" is empty: a name needs a character other than a space; ";
    const std::vector<Refusal> refusals = {
        {{"add", "c.mdr", "blank.tap"}, "blank.tap: block 1" + empty + "--name NAME gives it one"},
        {{"add", "c.mdr", "demo-blank.tap", "--name", "x", "--code", "1"},
         "demo-blank.tap: block 3" + empty + "--name without --code or --program gives it one"},
        {{"add", "c.mdr", "twice.tap", "--name", "x"}, "twice.tap: block 3" + empty + "--name names block 1 only"},
        {{"add", "c.mdr", "blank.tap", "demo-blank.tap", "--name", "x"},
         "demo-blank.tap: block 3" + empty + "--name names block 1 of blank.tap only"},
        {{"add", "c.mdr", "two.tap", "--name", "x"},
         "c.mdr: --name names a header whose name is blank, and no TAP given has one"},
        {{"add", "c.mdr", "blank.tap", "--name", "  "},
         "c.mdr: name \"  \" is empty: a name needs a character other than a space"},
    };
    expect_refusals(refusals, folder.scratch.path);

    CliRun run = folder.run({"add", "c.mdr", "two.tap", "blank.tap", "--name", "named"});
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(folder.run({"export", "c.mdr", "-o", "back.tap"}).status, 0);
    EXPECT_EQ(folder.file("back.tap"), joined({TWO_FILES, tap_standard_file(3, "named", 30000, 32768, CODE)}));
}

TEST(AddCommand, refusals_name_the_file_the_block_and_the_numbers)
{
    Folder folder;
    const std::string& f = folder.scratch.path;
    write_whole_file(f + "/e.mdr", {0});
    write_whole_file(f + "/empty.tap", {});
    write_whole_file(f + "/cut.tap", Bytes(TWO_FILES.begin(), TWO_FILES.begin() + 30));
    write_whole_file(f + "/short.tap", {1, 0, 0xFF});
    Bytes bad_sum = tap_block(0xFF, {1, 2, 3});  // 0xFF ^ 1 ^ 2 ^ 3 = 0xFF
    bad_sum.back() = 0x4C;
    write_whole_file(f + "/sum.tap", joined({DEMO, bad_sum}));
    write_whole_file(f + "/lone.tap", tap_header_block(3, "lone", 5, 0, 0));
    write_whole_file(f + "/mismatch.tap", joined({tap_header_block(3, "m", 10, 0, 0), tap_block(0xFF, {1, 2, 3, 4, 5})}));
    write_whole_file(f + "/rawtwo.tap", joined({HEADERLESS, HEADERLESS}));
    write_whole_file(f + "/raw2.tap", tap_block(0x42, {7, 7, 7}));
    write_whole_file(f + "/hello2.tap", joined({tap_standard_file(3, "other", 0, 0, {1}),
                                           tap_standard_file(0, "hello", 0, 1, {0x0D})}));
    write_whole_file(f + "/big.tap", tap_standard_file(3, "big", 0, 0, pattern_bytes(65533, 3)));
    write_whole_file(f + "/more.tap", tap_standard_file(3, "more", 0, 0, pattern_bytes(31000, 4)));
    Bytes many;
    for (int i = 0; i < 255; ++i)
        many = joined({many, tap_standard_file(3, "f", 0, 0, {})});
    write_whole_file(f + "/many.tap", many);
    shell_output("mkdir '" + f + "/dir'");

    const std::vector<Refusal> refusals = {
        {{"add", "missing.mdr", "two.tap"}, "missing.mdr: cannot read: No such file or directory"},
        {{"add", "c.mdr", "missing.tap"}, "missing.tap: cannot read: No such file or directory"},
        {{"add", "c.mdr", "dir"}, "dir: cannot read: Is a directory"},
        {{"add", "c.mdr", "two.tap", "empty.tap"}, "empty.tap: empty: no TAP blocks"},
        {{"add", "c.mdr", "cut.tap"}, "cut.tap: block 2 runs past the end: it needs 14 bytes, 9 are left"},
        {{"add", "c.mdr", "short.tap"}, "short.tap: block 1: length 1 leaves no room for its flag and checksum"},
        {{"add", "c.mdr", "sum.tap"}, "sum.tap: block 3: checksum 0x4C, should be 0xFF"},
        {{"add", "c.mdr", "lone.tap"}, "lone.tap: block 1: a header with no data block after it"},
        {{"add", "c.mdr", "mismatch.tap"}, "mismatch.tap: block 2: 5 bytes of data, its header says 10"},
        {{"add", "c.mdr", "raw.tap"},
         "raw.tap: block 1 has no header (flag 0xFF): --name NAME with --code START or --program adds it"},
        {{"add", "c.mdr", "rawtwo.tap", "--name", "x", "--code", "1"},
         "rawtwo.tap: block 2 is a second block without a header; --name describes block 1 only"},
        {{"add", "c.mdr", "raw.tap", "raw2.tap", "--name", "x", "--code", "1"},
         "raw2.tap: block 1 has no header, and --name describes block 1 of raw.tap"},
        {{"add", "c.mdr", "two.tap", "--name", "x", "--program"},
         "c.mdr: --name describes a block without a header, and no TAP given has one"},
        {{"add", "c.mdr", "raw.tap", "--name", "x"},
         "c.mdr: --name needs --code START or --program to say what the block is"},
        {{"add", "c.mdr", "raw.tap", "--name", "a`b", "--code", "1"},
         "c.mdr: name: character 2, U+0060, cannot be in a Spectrum name"},
        {{"add", "c.mdr", "many.tap"}, "many.tap: block 509: more than 254 files in one TAP"},
        {{"add", "h.mdr", "demo.tap"},
         "h.mdr: name \"demo      \" (block 1 of demo.tap) is already on the cartridge as #1: --replace replaces it"},
        {{"add", "c.mdr", "two.tap", "hello2.tap"},
         "hello2.tap: block 3: name \"hello     \" comes twice: block 1 of two.tap has it too"},
        {{"add", "h.mdr", "big.tap"}, "big.tap: block 1: \"big       \" needs 129 sectors, the cartridge has 80"},
        {{"add", "h.mdr", "more.tap"}, "h.mdr: needs 61 free sectors, 59 are free"},
        {{"add", "p.mdr", "two.tap"}, "p.mdr: write-protected: --force writes all the same"},
        {{"add", "e.mdr", "two.tap"}, "e.mdr: no valid header: nothing formatted to write on"},
        {{"add", "c.mdr", "two.tap", "-o", "h.mdr"}, "h.mdr: exists; --force replaces it"},
        {{"add", "c.mdr", "two.tap", "-o", "nowhere/out.mdr"},
         "nowhere/out.mdr: cannot write: No such file or directory"},
        // Everything is written to the temporary before the move onto the folder fails.
        {{"add", "c.mdr", "two.tap", "-o", "dir", "--force"}, "dir: cannot write: Is a directory"},
    };
    expect_refusals(refusals, f);
    // CLI11's own refusals of options that do not go together.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"add", "c.mdr", "raw.tap", "--code", "1"},
          {"add", "c.mdr", "raw.tap", "--name", "x", "--code", "1", "--program"},
          {"add", "c.mdr", "raw.tap", "--name", "x", "--code", "1", "--line", "10"},
          {"add", "c.mdr", "raw.tap", "--name", "x", "--program", "--line", "16384"},
          {"add", "c.mdr", "raw.tap", "--name", "x", "--code", "65536"}}) {
        const std::vector<uint8_t> before = folder.file("c.mdr");
        EXPECT_EQ(folder.run(arguments).status, 2) << arguments.back();
        EXPECT_EQ(folder.file("c.mdr"), before);
    }
}

}  // namespace
