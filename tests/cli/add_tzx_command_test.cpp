// loopcart-cli add with TZX tapes: built here from the TZX 1.20 description,
// their files go on as a TAP's would, with the blocks passed over named on
// stderr; every malformed tape refused with one line and nothing written; and
// every real tape of the shared folder, TAP or TZX, added or refused as its
// blocks decide.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "tests/cli/cli_run.h"
#include "tests/cli/refusals.h"
#include "tests/support/cartridge_builder.h"
#include "tests/support/shared_tapes.h"
#include "tests/support/tzx_builder.h"

namespace {

CartridgeImage image;

const Bytes PROGRAM = {0x00, 0x0A, 0x06, 0x00, 0xF5, '"', 'H', 'I', '"', 0x0D};  // 10 PRINT "HI"
const Bytes CODE = pattern_bytes(1000, 1);
const Bytes HELLO = tap_standard_file(0, "hello", 10, uint16_t(PROGRAM.size()), PROGRAM);
const Bytes CODE_FILE = tap_standard_file(3, "code", 30000, 32768, CODE);

std::string hex(uint8_t byte)
{
    char text[3];
    std::snprintf(text, sizeof text, "%02X", unsigned(byte));
    return text;
}

// The two blocks of bytes of a TAP file, each as given.
Bytes bytes_of_block(const Bytes& tap, int which)
{
    size_t at = 0;
    for (int i = 0; i < which; ++i)
        at += 2 + size_t(tap[at] | tap[at + 1] << 8);
    const size_t length = size_t(tap[at] | tap[at + 1] << 8);
    return Bytes(tap.begin() + ptrdiff_t(at + 2), tap.begin() + ptrdiff_t(at + 2 + length));
}

// hello as standard speed blocks, code as a turbo and a pure data block, with
// a title, tones, a pause and a recording among them.
const Bytes GAME = tzx_file({
    tzx_archive_info({{0x00, "Game"}, {0x02, "Someone"}}),
    tzx_standard_data(bytes_of_block(HELLO, 0)),
    tzx_standard_data(bytes_of_block(HELLO, 1)),
    tzx_block(0x12, joined({le(2168, 2), le(3223, 2)})),
    tzx_turbo_data(bytes_of_block(CODE_FILE, 0)),
    tzx_block(0x20, le(0, 2)),
    tzx_pure_data(bytes_of_block(CODE_FILE, 1)),
    tzx_direct_recording(200),
});

struct Folder {
    ScratchFolder scratch;
    Folder()
    {
        format_cartridge(image, 20, "BLANK");
        write_whole_file(scratch / "c.mdr", image_bytes(image));
        write_whole_file(scratch / "game.tzx", GAME);
    }
    CliRun run(const std::vector<std::string>& arguments) const { return run_cli(arguments, scratch.path); }
    std::vector<uint8_t> file(const std::string& name) const { return read_whole_file(scratch / name); }
};

TEST(AddTzx, a_tzx_adds_the_files_a_tap_of_its_blocks_holds_and_names_what_it_passed_over)
{
    Folder folder;
    CliRun run = folder.run({"add", "c.mdr", "game.tzx"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "c.mdr: added 2 files in 3 sectors; 17 of 20 sectors free\n");
    EXPECT_EQ(run.err, "game.tzx: \"Game\" by Someone\n"
                       "game.tzx: block 8: a direct recording (0x15), which holds sound, not bytes\n");
    EXPECT_EQ(folder.run({"check", "c.mdr"}).out, "c.mdr: sound: 0 of 20 sectors bad, 0 of 2 entries damaged\n");
    ASSERT_EQ(folder.run({"export", "c.mdr", "-o", "back.tap"}).status, 0);
    EXPECT_EQ(folder.file("back.tap"), joined({HELLO, CODE_FILE}));

    // The signature chooses the reader, not the name: each named as the other is.
    write_whole_file(folder.scratch / "game.tap", GAME);
    write_whole_file(folder.scratch / "hello.tzx", HELLO);
    format_cartridge(image, 20, "BLANK");
    write_whole_file(folder.scratch / "c.mdr", image_bytes(image));
    run = folder.run({"add", "c.mdr", "hello.tzx", "game.tap", "--replace"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(lines_of(run.err).back(), "game.tap: block 2: name \"hello     \" comes twice: block 1 of hello.tzx has it "
                                        "too");
}

// A headerless turbo block, flagged as a custom loader might, goes on as --name describes it.
TEST(AddTzx, a_headerless_block_of_any_flag_takes_the_name_given)
{
    Folder folder;
    const Bytes loose = tape_block_bytes(0xB2, CODE);
    write_whole_file(folder.scratch / "loose.tzx", tzx_file({tzx_turbo_data(loose)}));
    CliRun run = folder.run({"add", "c.mdr", "loose.tzx", "--name", "loose", "--code", "32768"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "loose.tzx: block 1: a turbo speed data block (0x11) with flag 0xB2, so taken as a block "
                       "without a header\n");
    ASSERT_EQ(folder.run({"export", "c.mdr", "-o", "back.tap"}).status, 0);
    EXPECT_EQ(folder.file("back.tap"), tap_standard_file(3, "loose", 32768, 0xFFFF, CODE));
}

TEST(AddTzx, malformed_tapes_are_refused_with_one_line_naming_the_block_and_its_offset)
{
    Folder folder;
    const std::string& f = folder.scratch.path;
    const Bytes header = tzx_standard_data(bytes_of_block(HELLO, 0));  // at offset 10, 24 bytes
    Bytes bad_sum = bytes_of_block(CODE_FILE, 1);
    const uint8_t right_sum = bad_sum.back();
    bad_sum.back() ^= 0x01;
    Bytes files_218;
    for (int i = 0; i < 109; ++i)
        files_218 = joined({files_218, tzx_blocks_from_tap(tap_standard_file(3, ("f" + std::to_string(i)).c_str(),
                                                                             30000, 0, pattern_bytes(600, i)))});
    write_whole_file(f + "/cut.tzx", Bytes(GAME.begin(), GAME.begin() + 60));
    write_whole_file(f + "/past.tzx", tzx_file({header, tzx_block(0x19, joined({le(5000, 4), {1, 2, 3}}))}));
    write_whole_file(f + "/zero.tzx", tzx_file({header, tzx_standard_data({})}));
    write_whole_file(f + "/sum.tzx", tzx_file({tzx_standard_data(bytes_of_block(CODE_FILE, 0)), tzx_turbo_data(bad_sum)}));
    write_whole_file(f + "/short.tzx", {'Z', 'X', 'T', 'a', 'p', 'e', '!', 0x1A, 1});
    write_whole_file(f + "/v2.tzx", tzx_file({header}, 2, 1));
    write_whole_file(f + "/old.tzx", tzx_file({header, tzx_block(0x4B, le(0, 4))}, 1, 2));
    write_whole_file(f + "/218.tzx", tzx_file(files_218));
    write_whole_file(f + "/sound.tzx", tzx_file({tzx_direct_recording(50), tzx_block(0x20, le(0, 2))}));
    const std::vector<Refusal> refusals = {
        {{"add", "c.mdr", "cut.tzx"}, "cut.tzx: block 3 at offset 53, a standard speed data block (0x10), runs past "
                                      "the end: it needs 16 bytes after its ID, 6 are left"},
        {{"add", "c.mdr", "past.tzx"}, "past.tzx: block 2 at offset 34, a generalized data block (0x19), runs past "
                                       "the end: it needs 5004 bytes after its ID, 7 are left"},
        {{"add", "c.mdr", "zero.tzx"}, "zero.tzx: block 2 at offset 34, a standard speed data block (0x10), of 0 "
                                       "bytes: no room for a flag and a checksum"},
        {{"add", "c.mdr", "sum.tzx"},
         "sum.tzx: block 2: checksum 0x" + hex(bad_sum.back()) + ", should be 0x" + hex(right_sum) + ""},
        {{"add", "c.mdr", "short.tzx"}, "short.tzx: TZX header cut short: it takes 10 bytes, the file has 9"},
        {{"add", "c.mdr", "v2.tzx"}, "v2.tzx: TZX version 2.01: versions 1.xx can be read"},
        {{"add", "c.mdr", "old.tzx"}, "old.tzx: block 2 at offset 34: unknown ID 0x4B, whose length a version 1.02 "
                                      "TZX does not give"},
        {{"add", "c.mdr", "218.tzx"}, "c.mdr: needs 218 free sectors, 20 are free"},
        {{"add", "c.mdr", "sound.tzx"}, "sound.tzx: block 1: a direct recording (0x15), which holds sound, not bytes\n"
                                        "sound.tzx: no blocks of bytes in its 2 blocks: nothing to add"},
        // One refused tape refuses them all.
        {{"add", "c.mdr", "game.tzx", "zero.tzx"},
         "game.tzx: \"Game\" by Someone\n"
         "game.tzx: block 8: a direct recording (0x15), which holds sound, not bytes\n"
         "zero.tzx: block 2 at offset 34, a standard speed data block (0x10), of 0 bytes: no room for a flag and a "
         "checksum"},
    };
    expect_refusals(refusals, f);

    // On a cartridge with the room the 218 blocks go on as 109 files.
    ASSERT_EQ(folder.run({"new", "big.mdr", "--name", "BIG"}).status, 0);
    CliRun run = folder.run({"add", "big.mdr", "218.tzx"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "big.mdr: added 109 files in 218 sectors; 36 of 254 sectors free\n");
}

// What each real tape's blocks decide: files added to a blank cartridge that
// then checks sound and exports as the TAP (as far as "no autostart" goes), or
// one clear refusal, with what a TZX passed over first.
TEST(AddTzx, every_shared_tape_adds_or_is_refused_as_its_blocks_decide)
{
    const std::vector<SharedTape> tapes = shared_tapes();
    if (tapes.empty())
        GTEST_SKIP() << SHARED_TAPES << "SOURCES.txt is not there: no real tapes to add";
    const std::string sound = ", which holds sound, not bytes";
    const std::string as_headerless = ", so taken as a block without a header";
    const std::string no_header = "has no header (flag 0xFF): --name NAME with --code START or --program adds it";
    const std::string blank_name =
        "block 1: name \"          \" is empty: a name needs a character other than a space; --name NAME gives it one";
    struct Case {
        const char* file;
        std::vector<std::string> options;
        std::string out;                 // after "c.mdr: "; empty when refused
        std::vector<std::string> err;    // each line after the tape's path and ": "
    } cases[] = {
        {"DenisGrachev-zak-mc-drucken-main.tap", {}, "", {"block 5 " + no_header}},
        {"DenisGrachev-zak-mc-drucken-main.tap", {"--name", "screen", "--code", "16384"}, "",
         {"block 6 is a second block without a header; --name describes block 5 only"}},
        {"Megatokio-zasm-Test-ZXSP-original-template_tap.tap", {}, "added 2 files in 2 sectors; 252 of 254 sectors free",
         {}},
        {"eaglerock1337-spectrum-tmsim.tap", {}, "added 1 file in 13 sectors; 241 of 254 sectors free", {}},
        {"mojontwins-MK2-examples-hobbit_v2-dev-hobbit_v2.tap", {}, "added 3 files in 74 sectors; 180 of 254 sectors free",
         {}},
        {"oxidaan-zqloader-z80-zqloader48.tap", {}, "added 1 file in 1 sector; 253 of 254 sectors free", {}},
        {"stefanschramm-retroload-retroload-lib-examples-formats-zxspectrum-rl.bas.tap", {}, "", {blank_name}},
        {"stefanschramm-retroload-retroload-lib-examples-formats-zxspectrum-rl.bas.tap", {"--name", "rl"},
         "added 1 file in 1 sector; 253 of 254 sectors free", {}},
        {"wader-fq-format-tap-testdata-basic_prog1.tap", {}, "added 1 file in 1 sector; 253 of 254 sectors free", {}},
        // zasm's test of its TZX writer: every kind of block, recordings, odd flags, a bad checksum.
        {"Megatokio-zasm-Test-ZXSP-original-tzx.tzx", {}, "",
         {"\"TZX test tape\" by kio@little-bat.de", "block 5: a generalized data block (0x19)" + sound,
          "block 22: a CSW recording (0x18)" + sound, "block 24: a CSW recording (0x18)" + sound,
          "block 26: a CSW recording (0x18)" + sound,
          "block 36: a standard speed data block (0x10) with flag 0xE5" + as_headerless,
          "block 37: a standard speed data block (0x10) with checksum 0x85 where 0x6F is right",
          "block 38: a pure data block (0x14) with flag 0x20" + as_headerless,
          "block 40: a generalized data block (0x19)" + sound, "block 43: a generalized data block (0x19)" + sound,
          "block 44: a generalized data block (0x19)" + sound, "block 45: a generalized data block (0x19)" + sound,
          "block 46: a generalized data block (0x19)" + sound, "block 6 " + no_header}},
        {"mojontwins-MK2-examples-gimmick-tzx-zxgimmick-es.tzx", {}, "", {"block 5 " + no_header}},
        {"stefanschramm-retroload-retroload-lib-examples-formats-zxspectrum-rl.bas.tzx", {}, "", {blank_name}},
        {"stefanschramm-retroload-retroload-lib-examples-formats-zxspectrum-rl.bas.tzx", {"--name", "rl"},
         "added 1 file in 1 sector; 253 of 254 sectors free", {}},
        // The 47loader's own flag and checksum on the turbo block that holds the screen.
        {"stephenw32768-47loader-examples-simple-demo-simple-demo.tzx", {}, "",
         {"block 4: a turbo speed data block (0x11) with flag 0xB2" + as_headerless,
          "block 4: checksum 0xB0, should be 0xFC"}},
        {"wader-fq-format-tzx-testdata-basic_prog1.tzx", {}, "added 1 file in 1 sector; 253 of 254 sectors free",
         {"\"fqtestprog\" by Michael R. Cook"}},
    };
    int tried = 0;
    for (const SharedTape& tape : tapes) {
        for (const Case& c : cases) {
            if (tape.file != c.file)
                continue;
            SCOPED_TRACE(tape.file + (c.options.empty() ? "" : " " + c.options[0]));
            ScratchFolder scratch;
            ASSERT_EQ(run_cli({"new", "c.mdr", "--name", "BLANK"}, scratch.path).status, 0);
            const std::vector<uint8_t> blank = read_whole_file(scratch / "c.mdr");
            CliRun run = run_cli(joined({"add", "c.mdr", tape.path}, c.options), scratch.path);
            std::string err;
            for (const std::string& line : c.err)
                err += tape.path + ": " + line + "\n";
            EXPECT_EQ(run.err, err);
            if (c.out.empty()) {
                EXPECT_EQ(run.status, 2);
                EXPECT_EQ(run.out, "");
                EXPECT_EQ(read_whole_file(scratch / "c.mdr"), blank);
            } else {
                EXPECT_EQ(run.status, 0);
                EXPECT_EQ(run.out, "c.mdr: " + c.out + "\n");
                CliRun check = run_cli({"check", "c.mdr"}, scratch.path);
                EXPECT_EQ(check.status, 0) << check.out;
                EXPECT_EQ(check.out.find("c.mdr: sound: 0 of 254 sectors bad"), 0u) << check.out;
                if (!tape.tzx && c.options.empty()) {
                    ASSERT_EQ(run_cli({"export", "c.mdr", "-o", "back.tap"}, scratch.path).status, 0);
                    EXPECT_EQ(autostart_normalised(read_whole_file(scratch / "back.tap")),
                              autostart_normalised(read_whole_file(tape.path)));
                }
            }
            ++tried;
        }
    }
    EXPECT_EQ(tried, int(sizeof cases / sizeof cases[0])) << "a tape of the table is not in SOURCES.txt";
}

}  // namespace
