// loopcart-cli add --convert: a tape's BASIC loader rewritten to load from the
// cartridge, its report on stdout; what cannot be converted refused with every
// reason and nothing written; and every real tape of the shared folder either
// refused or put on a sound cartridge whose every LOAD finds its file there.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "tape/basic_loads.h"
#include "tape/tape_reader.h"
#include "tests/cli/cli_run.h"
#include "tests/support/basic_builder.h"
#include "tests/support/cartridge_builder.h"
#include "tests/support/shared_tapes.h"
#include "tests/support/tap_builder.h"
#include "tests/support/tzx_builder.h"

namespace {

CartridgeImage image;

Bytes loader(const std::string& description, const char* name)
{
    const Bytes program = basic_line(10, description);
    return tap_standard_file(0, name, 10, uint16_t(program.size()), program);
}

// A loader as many games have: a screen, a POKE that hides the tape messages, then the code.
const Bytes GAME = joined({loader("[CLEAR][VAL]\"26999\":[LOAD]\"\"[SCREEN$]:[POKE][VAL]\"23739\",[CODE]\"o\":"
                                  "[LOAD]\"\"[CODE]:[RANDOMIZE][USR][VAL]\"27000\"",
                                  "GAME"),
                           tap_standard_file(3, "screen", 16384, 32768, pattern_bytes(6912, 1)),
                           tap_standard_file(3, "main", 27000, 32768, pattern_bytes(3000, 2))});

struct Folder {
    ScratchFolder scratch;
    Folder()
    {
        format_cartridge(image, 40, "BLANK");
        write_whole_file(scratch / "c.mdr", image_bytes(image));
    }
    CliRun run(const std::vector<std::string>& arguments) const { return run_cli(arguments, scratch.path); }
    std::vector<uint8_t> file(const std::string& name) const { return read_whole_file(scratch / name); }
};

bool loads_kind(const TapFile& file, LoadSuffix suffix)
{
    if (suffix == SUFFIX_PROGRAM)
        return file.type == 0;
    if (suffix == SUFFIX_NUMBER_ARRAY || suffix == SUFFIX_CHARACTER_ARRAY)
        return file.type == (suffix == SUFFIX_NUMBER_ARRAY ? 1 : 2);
    return file.type == 3 && (suffix != SUFFIX_SCREEN || file.length == 6912);
}

// The cartridge exported to a TAP: no program reads the tape, and every LOAD,
// MERGE and VERIFY from a Microdrive names a file of the kind it loads.
void expect_loads_find_their_files(const Folder& folder, const std::string& tape)
{
    SCOPED_TRACE(tape);
    ASSERT_EQ(folder.run({"export", "c.mdr", "-o", "back.tap", "--force"}).status, 0);
    const Bytes back = folder.file("back.tap");
    std::unique_ptr<TapeReading> reading(new TapeReading);
    std::unique_ptr<TapFiles> files(new TapFiles);
    ASSERT_TRUE(tape_read_done(read_tape_files(back.data(), back.size(), nullptr, *reading, *files)));
    for (int i = 0; i < files->count; ++i) {
        const TapFile& program = files->files[i];
        if (program.type != 0)
            continue;
        const BasicScan scan = scan_basic(program.payload, program.parameter_2);
        EXPECT_EQ(scan.stop, "");
        for (const BasicFind& f : scan.finds) {
            EXPECT_NE(f.kind, FIND_TAPE_COMMAND) << "line " << f.line_number;
            if (f.kind != FIND_MICRODRIVE_COMMAND || f.keyword == TOKEN_SAVE)
                continue;
            ASSERT_TRUE(f.name_literal) << "line " << f.line_number;
            Bytes name = f.name;
            name.resize(10, ' ');
            bool found = false;
            for (int k = 0; k < files->count; ++k)
                found = found || (Bytes(files->files[k].name, files->files[k].name + 10) == name &&
                                  loads_kind(files->files[k], f.suffix));
            EXPECT_TRUE(found) << "line " << f.line_number << " loads " << std::string(name.begin(), name.end());
        }
    }
}

TEST(AddConvert, a_game_loader_loads_from_the_cartridge_and_the_report_shows_each_change)
{
    Folder folder;
    write_whole_file(folder.scratch / "game.tap", GAME);
    const CliRun run = folder.run({"add", "c.mdr", "game.tap", "--convert", "--boot", "--drive", "2"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "game.tap: added Program \"run\", 71 bytes (was \"GAME\"; RUN starts it)\n"
              "game.tap: added Bytes \"screen\", 6912 bytes\n"
              "game.tap: added Bytes \"main\", 3000 bytes\n"
              "game.tap: warning: program \"run\": line 10: POKE 23739 writes into the Interface 1's SBRT (ROM paging "
              "subroutine): removed\n"
              "game.tap: warning: program \"run\": line 10: calls machine code at 27000, which must not read the tape\n"
              "game.tap: program \"run\": line 10\n"
              "  before:    10 CLEAR VAL \"26999\": LOAD \"\"SCREEN$ : POKE VAL \"23739\",CODE \"o\": LOAD \"\"CODE : "
              "RANDOMIZE USR VAL \"27000\"\n"
              "  after:     10 CLEAR VAL \"26999\": LOAD *\"m\";2;\"screen\"SCREEN$ : LOAD *\"m\";2;\"main\"CODE : "
              "RANDOMIZE USR VAL \"27000\"\n"
              "c.mdr: added 3 files in 21 sectors; 19 of 40 sectors free\n");
    EXPECT_EQ(folder.run({"check", "c.mdr"}).status, 0);
    expect_loads_find_their_files(folder, "game.tap");
}

// A loader whose code loads just above its CLEAR, where the Interface 1's channel would stand.
const Bytes TIGHT_GAME =
    joined({loader("[CLEAR][VAL]\"24199\":[LOAD]\"\"[SCREEN$]:[POKE][VAL]\"23739\",[CODE]\"o\":[LOAD]\"\"[CODE]:"
                   "[RANDOMIZE][USR][VAL]\"24200\"",
                   "game"),
            tap_standard_file(3, "screen", 16384, 32768, pattern_bytes(6912, 1)),
            tap_standard_file(3, "main", 24200, 32768, pattern_bytes(6000, 2))});

TEST(AddConvert, a_block_the_channel_would_meet_loads_higher_and_the_report_shows_the_lines_added)
{
    Folder folder;
    write_whole_file(folder.scratch / "game.tap", TIGHT_GAME);
    const CliRun run = folder.run({"add", "c.mdr", "game.tap", "--convert"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> out = lines_of(run.out);
    ASSERT_EQ(out.size(), 14u) << run.out;
    EXPECT_EQ(out[5], "game.tap: program \"game\": line 10");
    EXPECT_EQ(out[6], "  before:    10 CLEAR VAL \"24199\": LOAD \"\"SCREEN$ : POKE VAL \"23739\",CODE \"o\": LOAD \"\"CODE : "
                      "RANDOMIZE USR VAL \"24200\"");
    EXPECT_EQ(out[7], "  after:     10 CLEAR VAL \"24812\": LOAD *\"m\";1;\"screen\"SCREEN$ : LOAD *\"m\";1;\"main\"CODE "
                      "59368: CLEAR 24199: RANDOMIZE USR (PEEK 23635+256*PEEK 23636+150): RANDOMIZE USR VAL \"24200\"");
    EXPECT_EQ(out[8], "game.tap: program \"game\": line 11 added");
    EXPECT_EQ(out[9].rfind("  added:     11 REM ", 0), 0u) << out[9];
    EXPECT_EQ(out[10], "game.tap: program \"game\": line 10: RAMTOP is 24812 while the files load, as the channel and map "
                       "LOAD *\"m\" opens in front of the program need, and 24199 again after the last LOAD (line 10)");
    EXPECT_EQ(out[11], "game.tap: program \"game\": line 10: \"main\" (6000 bytes) loads at 59368\u201365367, above "
                       "RAMTOP, and moves to 24200\u201330199 after the last LOAD (line 10)");
    EXPECT_EQ(out[12], "game.tap: warning: program \"game\": line 10: the CLEAR 24199 added after the loads clears the "
                       "screen, so the loading screen is gone before the program goes on");
    EXPECT_EQ(out[13], "c.mdr: added 3 files in 27 sectors; 13 of 40 sectors free");
    EXPECT_EQ(folder.run({"check", "c.mdr"}).status, 0);
    expect_loads_find_their_files(folder, "game.tap");
}

TEST(AddConvert, what_cannot_be_converted_is_refused_with_every_reason_and_nothing_written)
{
    Folder folder;
    write_whole_file(folder.scratch / "odd.tap",
                     joined({loader("[LOAD]a$:[RANDOMIZE][USR]<30000>", "odd"),
                             tap_standard_file(3, "data", 40000, 32768, pattern_bytes(50, 3)),
                             tap_block(0xFF, pattern_bytes(20, 4))}));
    const Bytes before = folder.file("c.mdr");
    const CliRun run = folder.run({"add", "c.mdr", "odd.tap", "--convert"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "odd.tap: program \"odd\": line 10: a LOAD whose name is an expression\n"
                       "odd.tap: this tape loads blocks 3\u20135 with its own machine code; a BASIC loader cannot be "
                       "pointed at the cartridge\n");
    EXPECT_EQ(folder.file("c.mdr"), before);

    // A custom loader's turbo block, of its own flag and its own checksum.
    write_whole_file(folder.scratch / "own.tzx",
                     tzx_file({tzx_blocks_from_tap(loader("[RANDOMIZE][USR]<23800>", "own")),
                               tzx_turbo_data({0xB2, 1, 2, 3, 0x55})}));
    const CliRun own = folder.run({"add", "c.mdr", "own.tzx", "--convert"});
    EXPECT_EQ(own.status, 2);
    EXPECT_EQ(lines_of(own.err).back(), "own.tzx: this tape loads block 3 with its own machine code; a BASIC loader "
                                        "cannot be pointed at the cartridge");
    EXPECT_EQ(folder.file("c.mdr"), before);
}

TEST(AddConvert, every_shared_tape_is_converted_onto_a_sound_cartridge_or_refused)
{
    const std::vector<SharedTape> tapes = shared_tapes();
    if (tapes.empty())
        GTEST_SKIP() << SHARED_ABSENT;
    for (const SharedTape& tape : tapes) {
        Folder folder;
        const Bytes before = folder.file("c.mdr");
        const CliRun run = folder.run({"add", "c.mdr", tape.path, "--convert"});
        SCOPED_TRACE(tape.file + "\n" + run.out + run.err);
        if (run.status == 2) {
            EXPECT_FALSE(run.err.empty());
            EXPECT_EQ(folder.file("c.mdr"), before);
            continue;
        }
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(folder.run({"check", "c.mdr"}).status, 0);
        expect_loads_find_their_files(folder, tape.file);
    }
}

}  // namespace
