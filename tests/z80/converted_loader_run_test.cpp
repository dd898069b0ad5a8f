// Loaders converted to load from a cartridge, run where it counts: the memory
// their LOADs leave laid out as the plan says (the program at PROG, each
// block where its converted LOAD puts it, RAMTOP given back by the CLEAR after
// the loads), then each RANDOMIZE USR the conversion added, found through
// PEEK 23635/23636 and run on an emulated Z80 (libz80ex): every block ends
// where its tape put it, nothing else is written, and each call returns.
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>
#include "tape/basic_loads.h"
#include "tape/interface1_memory.h"
#include "tape/loader_convert.h"
#include "tape/tape_reader.h"
#include "tests/support/basic_builder.h"
#include "tests/support/tap_builder.h"
#include "tests/z80/basic_machine.h"

namespace {

struct BlockOnTape {
    const char* name;
    uint16_t start;
    int length;
};

struct RunCase {
    const char* name;
    const char* loader;  // line 10, read from a readable description
    std::vector<BlockOnTape> blocks;
    int moves;           // USR calls the conversion adds
};

const RunCase CASES[] = {
    {"one_block_moved_down", "[CLEAR]<24199>:[LOAD]\"\"[CODE]:[RANDOMIZE][USR]<24200>", {{"main", 24200, 3000}}, 1},
    {"load_place_overlapping_final_place", "[CLEAR]<24299>:[LOAD]\"\"[CODE]<24300>", {{"big", 24300, 40000}}, 1},
    {"two_blocks_moved_in_tape_order_after_a_screen",
     "[CLEAR][VAL]\"24399\":[LOAD]\"\"[SCREEN$]:[LOAD]\"\"[CODE]:[LOAD]\"\"[CODE]:[RANDOMIZE][USR]<24400>",
     {{"screen", 16384, 6912}, {"main", 24400, 400}, {"more", 24800, 5000}}, 2},
    {"one_block_in_place_one_moved", "[CLEAR]<24199>:[LOAD]\"\"[CODE]:[LOAD]\"\"[CODE]",
     {{"high", 40000, 9000}, {"low", 24300, 2000}}, 1},
};

void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class ConvertedLoaderRun : public ::testing::TestWithParam<RunCase> {};

// Where the LOAD *"m" of `find` puts its bytes: the number after CODE, or the file's own start.
uint32_t load_place(const uint8_t* program, const BasicFind& find, const TapFile& file)
{
    for (int at = find.name_end; at < find.statement_end; ++at)
        if (program[at] == TOKEN_CODE) {
            uint32_t address = 0;
            return literal_number_at(program, at + 1, find.statement_end, address) ? address : file.parameter_1;
        }
    return file.parameter_1;
}

TEST_P(ConvertedLoaderRun, EveryBlockEndsInPlaceAndEachCallReturns)
{
    const RunCase& c = GetParam();
    const Bytes program = basic_line(10, c.loader);
    Bytes tape = tap_standard_file(0, "loader", 10, uint16_t(program.size()), program);
    std::vector<Bytes> contents;
    for (const BlockOnTape& b : c.blocks) {
        contents.push_back(pattern_bytes(b.length, b.start + b.length));
        tape = joined({tape, tap_standard_file(3, b.name, b.start, 32768, contents.back())});
    }
    std::unique_ptr<TapeReading> reading(new TapeReading);
    std::unique_ptr<TapFiles> files(new TapFiles);
    ASSERT_TRUE(tape_read_done(read_tape_files(tape.data(), tape.size(), nullptr, *reading, *files)));
    const LoaderConversion conversion = convert_loaders(*files, {}, {1, false, {}});
    ASSERT_FALSE(conversion.refused);
    std::string warnings;
    for (const ConvertLine& line : conversion.lines)
        if (line.kind == CONVERT_WARNING)
            warnings += line.text + "\n";
    SCOPED_TRACE(warnings);
    const TapFile& loader = conversion.files[0];
    const BasicScan scan = scan_basic(loader.payload, loader.parameter_2);
    ASSERT_EQ(scan.stop, "");

    // After the loads the channel and map are reclaimed: the program stands at PROG again.
    static Machine m;
    fill_background(m);
    std::memcpy(m.memory + PROG_WITH_IF1, loader.payload, loader.length);
    const uint32_t vars = PROG_WITH_IF1 + loader.parameter_2;
    const uint32_t e_line = PROG_WITH_IF1 + loader.length + 1;
    m.memory[e_line - 1] = 0x80;
    const uint32_t stkend = e_line + 25;  // the command that ran it, work space and calculator stack
    put_word(m, SYSVAR_PROG, PROG_WITH_IF1);
    put_word(m, SYSVAR_VARS, vars);
    put_word(m, SYSVAR_STKEND, stkend);
    put_word(m, SYSVAR_P_RAMT, 0xFFFF);

    // Each block at its load place, in tape order; the CLEAR after the loads gives RAMTOP back.
    struct Placed {
        uint32_t load_at, final_at;
        int length;
        const Bytes* bytes;
    };
    std::vector<Placed> placed;
    uint32_t ramtop = RAMTOP_AFTER_NEW;
    int last_load_end = -1;
    for (const BasicFind& f : scan.finds) {
        if (f.kind == FIND_CLEAR && f.statement_start > last_load_end) {
            ASSERT_TRUE(f.value_known);
            ramtop = f.value;
        }
        if (f.kind != FIND_MICRODRIVE_COMMAND || f.keyword != TOKEN_LOAD)
            continue;
        Bytes name = f.name;
        name.resize(10, ' ');
        for (size_t k = 0; k < c.blocks.size(); ++k)
            if (Bytes(conversion.files[k + 1].name, conversion.files[k + 1].name + 10) == name) {
                const uint32_t at = load_place(loader.payload, f, files->files[k + 1]);
                placed.push_back({at, c.blocks[k].start, c.blocks[k].length, &contents[k]});
                std::memcpy(m.memory + at, contents[k].data(), size_t(c.blocks[k].length));
            }
        last_load_end = f.statement_end;
    }
    ASSERT_EQ(placed.size(), c.blocks.size());
    put_word(m, SYSVAR_RAMTOP, ramtop);
    const uint32_t sp = put_basic_stack(m, ramtop);
    static Machine before;
    before = m;

    // Each RANDOMIZE USR (PEEK 23635+256*PEEK 23636+offset), in program order.
    int calls = 0;
    for (const BasicFind& f : scan.finds) {
        if (f.kind != FIND_USR || loader.payload[f.statement_start + 1] != '(')
            continue;
        SCOPED_TRACE("the USR call at offset " + std::to_string(f.statement_start));
        UsrExpression usr(m, PROG_WITH_IF1 + uint32_t(f.statement_start));
        const long address = usr.value();
        ASSERT_EQ(usr.fault, "");
        ASSERT_GE(address, long(PROG_WITH_IF1));
        ASSERT_LT(address, long(vars)) << "the routine lies in the program";
        const UsrRun run = run_usr(m, uint16_t(address), sp, 200000);
        EXPECT_TRUE(run.returned) << "no return after " << run.steps << " steps";
        EXPECT_EQ(run.bc, 0);
        EXPECT_TRUE(run.basic_kept);
        ++calls;
    }
    EXPECT_EQ(calls, c.moves);

    // Every block in its final place; nothing else written but the load places and the interrupts' pushes.
    std::vector<int> owner(0x10000, -1);  // the block whose final place holds each address
    for (size_t k = 0; k < placed.size(); ++k)
        for (int i = 0; i < placed[k].length; ++i)
            owner[placed[k].final_at + uint32_t(i)] = int(k);
    int wrong = 0, stray = 0;
    uint32_t first_wrong = 0, first_stray = 0;
    for (uint32_t a = 0; a < 0x10000; ++a) {
        if (owner[a] >= 0) {
            const Placed& p = placed[size_t(owner[a])];
            if (m.memory[a] != (*p.bytes)[a - p.final_at] && wrong++ == 0)
                first_wrong = a;
            continue;
        }
        bool load_place_left = false;
        for (const Placed& p : placed)
            load_place_left = load_place_left || (a >= p.load_at && a < p.load_at + uint32_t(p.length));
        if (load_place_left || (a >= sp - INTERRUPT_PUSH && a < sp))
            continue;
        if (m.memory[a] != before.memory[a] && stray++ == 0)
            first_stray = a;
    }
    EXPECT_EQ(wrong, 0) << "first at " << first_wrong;
    EXPECT_EQ(stray, 0) << "first at " << first_stray;
    // The moved blocks loaded above RAMTOP, clear of the program and the stack under it.
    for (const Placed& p : placed)
        if (p.load_at != p.final_at) {
            EXPECT_GT(p.load_at, ramtop);
            EXPECT_GE(p.final_at, stkend + TEST_ROOM_MARGIN);
        }
}

INSTANTIATE_TEST_SUITE_P(Cases, ConvertedLoaderRun, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

}  // namespace
