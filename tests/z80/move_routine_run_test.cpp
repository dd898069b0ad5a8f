// The move routine run on an emulated Z80 (libz80ex) in a 64 KB image as a
// load from a cartridge leaves it: system variables, a loader whose REM line
// carries the routine, the block at its load place and BASIC's stack; called
// at the address its USR expression gives when evaluated from that memory.
#include <gtest/gtest.h>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>
#include "tape/interface1_memory.h"
#include "tape/move_routine.h"
#include "tests/support/basic_builder.h"
#include "tests/support/tap_builder.h"
#include "tests/z80/basic_machine.h"

namespace {

struct MoveCase {
    const char* name;
    uint16_t prog;           // where the loader program starts
    bool line_before;        // a line ahead of the REM line, so the routine is not at PROG+5
    uint32_t source;
    uint32_t destination;
    uint32_t length;
    uint16_t ramtop;
};

// Each case keeps the plan: the destination leaves the program, the variables and the stack alone.
const MoveCase CASES[] = {
    {"down_apart", PROG_WITH_IF1, false, 60000, 30000, 4000, 29999},
    {"up_apart", PROG_WITH_IF1, false, 30000, 50000, 5000, 29999},
    {"down_overlapping", PROG_WITH_IF1, false, 40000, 39000, 5000, 29999},
    {"up_overlapping", PROG_WITH_IF1, false, 39000, 40000, 5000, 29999},
    {"length_one", PROG_WITH_IF1, false, 65535, 32768, 1, 29999},
    {"source_reaching_ffff", PROG_WITH_IF1, false, 0x10000 - 6000, 26000, 6000, 25999},
    {"destination_reaching_ffff", PROG_WITH_IF1, false, 40000, 0x10000 - 3000, 3000, 29999},
    {"up_by_one_to_ffff", PROG_WITH_IF1, false, 0x10000 - 1001, 0x10000 - 1000, 1000, 29999},
    {"into_spare_memory_under_the_stack", PROG_WITH_IF1, false, 65400, 30000, 136, 65367},
    {"whole_upper_memory_down", PROG_WITH_IF1, false, 32768, 24576, 32768, 24575},
    {"program_without_interface_1", PROG_WITHOUT_IF1, true, 60000, 30000, 4000, 29999},
    {"program_after_a_map_and_channel", PROG_WITH_IF1 + LOAD_CHANNEL_SPACE, true, 60000, 30000, 4000, 29999},
    {"program_at_an_odd_address", 40001, true, 56000, 46000, 9000, 45000},
};

void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }

class MoveRoutineRun : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveRoutineRun, MovesEveryByteWritesNothingElseAndReturnsToBasic)
{
    const MoveCase& c = GetParam();
    static Machine m;
    fill_background(m);

    Bytes block = pattern_bytes(int(c.length), int(c.source + c.destination));
    std::memcpy(m.memory + c.source, block.data(), c.length);

    // The loader: [line 5 BORDER 0,] line 10 REM routine, line 20 RANDOMIZE USR (...).
    MoveRoutine routine = make_move_routine(c.source, c.destination, c.length);
    ASSERT_EQ(routine.verdict, MOVE_ROUTINE_DONE);
    Bytes program;
    if (c.line_before)
        program = basic_line(5, "[BORDER]<0>");
    int offset = int(program.size()) + REM_LINE_BYTES_OFFSET;
    Bytes rem = rem_line(10, routine.bytes, MOVE_ROUTINE_SIZE);
    program.insert(program.end(), rem.begin(), rem.end());
    uint32_t call_line = c.prog + program.size();
    Bytes call = basic_line_of_codes(20, joined({{0xF9}, usr_call_codes(offset)}));  // RANDOMIZE
    program.insert(program.end(), call.begin(), call.end());
    uint32_t vars = c.prog + program.size();
    program.push_back(0x80);
    uint32_t stkend = vars + 1 + 2 + 20;  // edit line, work space and a few calculator values
    std::memcpy(m.memory + c.prog, program.data(), program.size());

    put_word(m, SYSVAR_PROG, c.prog);
    put_word(m, SYSVAR_VARS, vars);
    put_word(m, SYSVAR_STKEND, stkend);
    put_word(m, SYSVAR_RAMTOP, c.ramtop);
    put_word(m, SYSVAR_P_RAMT, 0xFFFF);
    const uint32_t sp = put_basic_stack(m, c.ramtop);

    // The plan's conditions, so that a case that breaks them is caught here and not taken for a fault.
    uint32_t stack_low = sp - INTERRUPT_PUSH;
    uint32_t d0 = c.destination, d1 = c.destination + c.length;
    ASSERT_TRUE(d0 >= stkend + TEST_ROOM_MARGIN) << "the destination reaches the BASIC area";
    ASSERT_TRUE(d1 <= stack_low || d0 > c.ramtop) << "the destination reaches the stack";

    UsrExpression usr(m, call_line + 5);
    long address = usr.value();
    ASSERT_EQ(usr.fault, "");
    ASSERT_EQ(address, long(c.prog) + offset);
    static Machine before;
    before = m;

    const UsrRun run = run_usr(m, uint16_t(address), sp, 3L * c.length + 1000);
    if (c.length >= 100) {
        EXPECT_GT(run.interrupts, 0) << "the move ran without an interrupt";
    }
    EXPECT_TRUE(run.returned) << "no return after " << run.steps << " steps";
    EXPECT_EQ(run.bc, 0) << "USR's value, which RANDOMIZE takes";
    EXPECT_TRUE(run.basic_kept) << "IY, IX or the alternate registers changed";

    int moved_wrong = 0, stray = 0;
    uint32_t first_wrong = 0, first_stray = 0;
    for (uint32_t a = 0; a < 0x10000; ++a) {
        if (a >= d0 && a < d1) {
            if (m.memory[a] != block[a - d0] && moved_wrong++ == 0)
                first_wrong = a;
        } else if (a >= stack_low && a < sp) {
            // below SP: the interrupts' pushes
        } else if (m.memory[a] != before.memory[a] && stray++ == 0) {
            first_stray = a;
        }
    }
    EXPECT_EQ(moved_wrong, 0) << "first at " << first_wrong;
    EXPECT_EQ(stray, 0) << "first at " << first_stray;
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveRoutineRun, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

}  // namespace
