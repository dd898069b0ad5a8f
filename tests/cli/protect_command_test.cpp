// loopcart-cli protect and unprotect: only the write_protect byte changes,
// the other changes are refused while it is set, and -o leaves the cartridge.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tests/cli/cli_run.h"
#include "tests/cli/refusals.h"

namespace {

// Runs protect and unprotect on copies of the sample cartridges and compares whole files. The
// expected bytes come from this helper, which takes the image by value and sets the last byte of
// its own copy, so the caller's vector stays intact as the reference; the vector must not be
// empty, since back() needs an element. A second test protects a cartridge first and then expects
// the other changing commands to be refused.
std::vector<uint8_t> with_last_byte(std::vector<uint8_t> bytes, uint8_t last)
{
    bytes.back() = last;
    return bytes;
}

TEST(ProtectCommand, only_the_last_byte_changes)
{
    ScratchFolder scratch;
    const std::vector<uint8_t> healthy = read_whole_file(SAMPLES + "healthy.mdr");
    const std::vector<uint8_t> locked = read_whole_file(SAMPLES + "protected.mdr");
    write_whole_file(scratch / "h.mdr", healthy);
    write_whole_file(scratch / "p.mdr", locked);
    write_whole_file(scratch / "e.mdr", {0});
    // An empty line marks a step that must exit 2. The file is the one to compare afterwards,
    // which with -o is the output and not the input.
    struct Step { std::vector<std::string> arguments; std::string line; std::string file; std::vector<uint8_t> bytes; };
    // The steps share one folder and depend on their order. Protecting h.mdr twice must succeed
    // both times, and unprotecting it restores the healthy bytes. The first -o creates open.mdr,
    // the second is refused because it exists, and --force then replaces it.
    const Step steps[] = {
        {{"protect", "h.mdr"}, "h.mdr: write-protected", "h.mdr", with_last_byte(healthy, 1)},
        {{"protect", "h.mdr"}, "h.mdr: write-protected", "h.mdr", with_last_byte(healthy, 1)},
        {{"unprotect", "h.mdr"}, "h.mdr: not write-protected", "h.mdr", healthy},
        {{"unprotect", "p.mdr", "-o", "open.mdr"}, "open.mdr: not write-protected (from p.mdr)", "open.mdr",
         with_last_byte(locked, 0)},
        {{"unprotect", "p.mdr", "-o", "open.mdr"}, "", "open.mdr", with_last_byte(locked, 0)},
        {{"protect", "h.mdr", "-o", "open.mdr", "--force"}, "open.mdr: write-protected (from h.mdr)", "open.mdr",
         with_last_byte(healthy, 1)},
        // An image of no sectors has only its write_protect byte.
        {{"protect", "e.mdr"}, "e.mdr: write-protected", "e.mdr", {1}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.arguments[0] + " " + step.arguments[1]);
        CliRun run = run_cli(step.arguments, scratch.path);
        if (step.line.empty()) {
            EXPECT_EQ(run.status, 2) << "open.mdr is there already";
        } else {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.out, step.line + "\n");
        }
        // This holds for the refused step too: open.mdr must still have the bytes the step before
        // gave it.
        EXPECT_EQ(read_whole_file(scratch / step.file), step.bytes);
    }
    EXPECT_EQ(read_whole_file(scratch / "p.mdr"), locked);
    EXPECT_EQ(folder_names(scratch.path), (std::vector<std::string>{"e.mdr", "h.mdr", "open.mdr", "p.mdr"}));
}

TEST(ProtectCommand, a_protected_cartridge_refuses_every_other_change)
{
    ScratchFolder scratch;
    write_whole_file(scratch / "h.mdr", read_whole_file(SAMPLES + "healthy.mdr"));
    write_whole_file(scratch / "x.txt", {'x'});
    // Two bytes fit no image, as the lengths run 1, 544, 1087 and so on. The single byte of x.txt
    // would not do here, because that is the length of an image without sectors.
    write_whole_file(scratch / "xy.txt", {'x', 'y'});
    // Asserted, since the refusals below mean nothing unless the cartridge is protected.
    ASSERT_EQ(run_cli({"protect", "h.mdr"}, scratch.path).status, 0);
    const std::string line = "h.mdr: write-protected: --force writes all the same";
    const std::vector<Refusal> refusals = {
        {{"delete", "h.mdr", "demo"}, line},
        {{"rename", "h.mdr", "demo", "intro"}, line},
        {{"label", "h.mdr", "GAMES"}, line},
        {{"add-stream", "h.mdr", "x", "x.txt"}, line},
        {{"protect", "missing.mdr"}, "missing.mdr: cannot read: No such file or directory"},
        {{"unprotect", "xy.txt"}, "xy.txt: not an MDR image: 2 bytes is not 543 \u00D7 N + 1"},
    };
    expect_refusals(refusals, scratch.path);
}

}  // namespace
