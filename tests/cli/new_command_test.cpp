// loopcart-cli new: blank cartridges byte for byte as the test builder
// formats them, names beyond ASCII, and every refusal leaving the folder alone.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tests/cli/cli_run.h"
#include "tests/cli/refusals.h"
#include "tests/support/cartridge_builder.h"

namespace {

// Runs the new command in scratch folders and compares the files it leaves with images that
// format_cartridge builds in memory. One test makes cartridges and passes them on to check, one
// overwrites a file already there, and one hands a table of bad command lines to expect_refusals.
// The tests that compare bytes share the image below, so each formats it anew before turning it
// into bytes.
CartridgeImage image;

TEST(NewCommand, makes_the_blank_cartridge_of_each_size_and_name)
{
    // An empty line marks a case that must be refused; its sectors and name are then not read. The
    // name holds Spectrum bytes while the arguments hold UTF-8.
    struct Case { std::vector<std::string> arguments; int sectors; const char* name; std::string line; };
    // The printed name is padded to ten: "£5 © 0123" has nine characters and gains one space. Its
    // literal is split after \x60 because the hex escape would otherwise take the 5 as a further
    // digit.
    const Case cases[] = {
        {{"new", "a.mdr", "--name", "GAMES"}, 254, "GAMES",
         "a.mdr: new cartridge \"GAMES     \", 254 sectors, all free"},
        {{"new", "b.mdr", "--name", "x", "--sectors", "1"}, 1, "x",
         "b.mdr: new cartridge \"x         \", 1 sector, all free"},
        // £ and © are kept at 0x60 and 0x7F.
        {{"new", "c.mdr", "--sectors", "80", "--name", "\u00A35 \u00A9 0123"}, 80, "\x60" "5 \x7F 0123",
         "c.mdr: new cartridge \"\u00A35 \u00A9 0123 \", 80 sectors, all free"},
        {{"new", "d.mdr", "--name", "  ten chars"}, 254, "  ten char", ""},
    };
    ScratchFolder scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[1]);
        CliRun run = run_cli(c.arguments, scratch.path);
        if (c.line.empty()) {
            EXPECT_EQ(run.status, 2) << "11 characters";
            continue;
        }
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.line + "\n");
        EXPECT_EQ(run.err, "");
        format_cartridge(image, c.sectors, c.name);
        EXPECT_EQ(read_whole_file(scratch / c.arguments[1]), image_bytes(image));
    }
    // d.mdr is not in the list: the refused case must leave no file behind.
    EXPECT_EQ(folder_names(scratch.path), (std::vector<std::string>{"a.mdr", "b.mdr", "c.mdr"}));
    CliRun check = run_cli({"check", "a.mdr", "b.mdr", "c.mdr"}, scratch.path);
    EXPECT_EQ(check.status, 0) << check.out;
}

TEST(NewCommand, replaces_a_file_only_with_force)
{
    ScratchFolder scratch;
    // Three bytes fit no MDR image, so replacing must not depend on the old file being a
    // cartridge.
    write_whole_file(scratch / "old.mdr", {1, 2, 3});
    CliRun forced = run_cli({"new", "old.mdr", "--name", "NEW", "--sectors", "10", "--force"}, scratch.path);
    EXPECT_EQ(forced.status, 0) << forced.err;
    format_cartridge(image, 10, "NEW");
    EXPECT_EQ(read_whole_file(scratch / "old.mdr"), image_bytes(image));
    EXPECT_EQ(folder_names(scratch.path), std::vector<std::string>{"old.mdr"});
}

TEST(NewCommand, refusals_write_nothing)
{
    ScratchFolder scratch;
    write_whole_file(scratch / "taken.mdr", {1, 2, 3});
    const std::string empty = "x.mdr: name \"\" is empty: a name needs a character other than a space";
    // Positions count from 1, in characters where the text decodes and in bytes where it does not:
    // é is character 4 of "café", \xFF is byte 3. Sector counts 0 and 255 lie just outside the
    // range.
    const std::vector<Refusal> refusals = {
        {{"new", "x.mdr", "--name", "A", "--sectors", "0"}, "x.mdr: 0 sectors: a cartridge has 1 to 254"},
        {{"new", "x.mdr", "--name", "A", "--sectors", "255"}, "x.mdr: 255 sectors: a cartridge has 1 to 254"},
        {{"new", "x.mdr", "--name", "A", "--sectors", "-1"}, "x.mdr: -1 sectors: a cartridge has 1 to 254"},
        {{"new", "x.mdr", "--name", ""}, empty},
        {{"new", "x.mdr", "--name", "   "},
         "x.mdr: name \"   \" is empty: a name needs a character other than a space"},
        {{"new", "x.mdr", "--name", "ABCDEFGHIJK"}, "x.mdr: name \"ABCDEFGHIJK\" has 11 characters; at most 10 fit"},
        {{"new", "x.mdr", "--name", "a`b"}, "x.mdr: name: character 2, U+0060, cannot be in a Spectrum name"},
        {{"new", "x.mdr", "--name", "caf\u00E9"}, "x.mdr: name: character 4, U+00E9, cannot be in a Spectrum name"},
        {{"new", "x.mdr", "--name", "ab\tc"}, "x.mdr: name: character 3, U+0009, cannot be in a Spectrum name"},
        {{"new", "x.mdr", "--name", "ab\xFF"}, "x.mdr: name: byte 3 is not UTF-8"},
        {{"new", "taken.mdr", "--name", "A"}, "taken.mdr: exists; --force replaces it"},
    };
    expect_refusals(refusals, scratch.path);
    // A sector count that is not a number is CLI11's to refuse, with its own words.
    EXPECT_EQ(run_cli({"new", "x.mdr", "--name", "A", "--sectors", "many"}, scratch.path).status, 2);
    // The run with "many" did not go through expect_refusals, so the folder is checked here as
    // well.
    EXPECT_EQ(folder_names(scratch.path), std::vector<std::string>{"taken.mdr"});
}

}  // namespace
