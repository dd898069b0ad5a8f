// The move routine run on an emulated Z80 (libz80ex) in a 64 KB image as a
// load from a cartridge leaves it: system variables, a loader whose REM line
// carries the routine, the block at its load place and BASIC's stack; called
// at the address its USR expression gives when evaluated from that memory.
#include <gtest/gtest.h>
#include <z80ex/z80ex.h>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>
#include "tape/interface1_memory.h"
#include "tape/move_routine.h"
#include "tests/support/basic_builder.h"
#include "tests/support/tap_builder.h"

namespace {

constexpr uint16_t STACK_BC = 0x2D2B;   // where usr-no sends the routine's RET: the ROM's STACK-BC
constexpr uint16_t ERROR_RETURN = 0x1303;
constexpr uint16_t STMT_RET = 0x1B76;
constexpr uint16_t HL_ALTERNATE = 0x2758;  // what H'L' holds for BASIC
constexpr int INTERRUPT_EVERY = 37;         // instructions between maskable interrupts
constexpr int INTERRUPT_PUSH = 6;           // return address and the stand-in handler's AF and HL

struct Machine {
    uint8_t memory[0x10000];
};

Z80EX_BYTE read_memory(Z80EX_CONTEXT*, Z80EX_WORD address, int, void* machine)
{
    return static_cast<Machine*>(machine)->memory[address];
}

void write_memory(Z80EX_CONTEXT*, Z80EX_WORD address, Z80EX_BYTE value, void* machine)
{
    static_cast<Machine*>(machine)->memory[address] = value;
}

Z80EX_BYTE read_port(Z80EX_CONTEXT*, Z80EX_WORD, void*) { return 0xFF; }
void write_port(Z80EX_CONTEXT*, Z80EX_WORD, Z80EX_BYTE, void*) {}
Z80EX_BYTE interrupt_vector(Z80EX_CONTEXT*, void*) { return 0xFF; }

void put_word(Machine& m, uint32_t address, uint32_t value)
{
    m.memory[address & 0xFFFF] = uint8_t(value);
    m.memory[(address + 1) & 0xFFFF] = uint8_t(value >> 8);
}

// The value of the USR expression at `at`, read as the ROM reads it: each
// number by its hidden small-integer form, PEEK binding tighter than *, * than +.
class UsrExpression {
public:
    UsrExpression(const Machine& m, uint32_t at) : m_(m), at_(at) {}

    long value()
    {
        expect(0xC0, "USR");
        return factor();
    }

    std::string fault;

private:
    long sum()
    {
        long total = product();
        while (m_.memory[at_] == '+') {
            ++at_;
            total += product();
        }
        return total;
    }

    long product()
    {
        long total = factor();
        while (m_.memory[at_] == '*') {
            ++at_;
            total *= factor();
        }
        return total;
    }

    long factor()
    {
        uint8_t c = m_.memory[at_];
        if (c == 0xBE) {
            ++at_;
            return m_.memory[factor() & 0xFFFF];
        }
        if (c == '(') {
            ++at_;
            long inner = sum();
            expect(')', ")");
            return inner;
        }
        return number();
    }

    long number()
    {
        std::string digits;
        while (m_.memory[at_] >= '0' && m_.memory[at_] <= '9')
            digits += char(m_.memory[at_++]);
        expect(0x0E, "the number mark after " + digits);
        const uint8_t* form = m_.memory + at_;
        at_ += 5;
        if (form[0] != 0 || form[1] != 0 || form[4] != 0)
            fault = "not a small positive integer after " + digits;
        long hidden = form[2] | form[3] << 8;
        if (digits != std::to_string(hidden))
            fault = "digits " + digits + " show another value than the hidden " + std::to_string(hidden);
        return hidden;
    }

    void expect(uint8_t code, const std::string& what)
    {
        if (m_.memory[at_] != code && fault.empty())
            fault = "expected " + what + " at " + std::to_string(at_);
        ++at_;
    }

    const Machine& m_;
    uint32_t at_;
};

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

// Background bytes that differ from address to address, so a stray write shows.
uint8_t background(uint32_t address) { return uint8_t((address * 131u + 17u) ^ (address >> 8)); }

TEST_P(MoveRoutineRun, MovesEveryByteWritesNothingElseAndReturnsToBasic)
{
    const MoveCase& c = GetParam();
    static Machine m;
    for (uint32_t a = 0; a < 0x10000; ++a)
        m.memory[a] = background(a);
    // A stand-in for the ROM's IM 1 handler at 0x0038: PUSH AF, PUSH HL, POP HL, POP AF, EI, RET.
    const uint8_t handler[] = {0xF5, 0xE5, 0xE1, 0xF1, 0xFB, 0xC9};
    std::memcpy(m.memory + 0x38, handler, sizeof handler);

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
    put_word(m, 23627, vars);  // VARS
    put_word(m, SYSVAR_STKEND, stkend);
    put_word(m, SYSVAR_RAMTOP, c.ramtop);
    put_word(m, SYSVAR_P_RAMT, 0xFFFF);

    // BASIC's stack under RAMTOP: the GO SUB end marker, the error return (ERR_SP),
    // STMT-RET, three words of the scanner and calculator, then usr-no's STACK-BC.
    uint32_t sp = c.ramtop;
    m.memory[sp] = 0x3E;
    sp -= 3;
    put_word(m, sp, ERROR_RETURN);
    put_word(m, 23613, sp);  // ERR_SP
    const uint16_t frames[] = {STMT_RET, 0x24FB, 0x2758, 0x335B};
    for (uint16_t word : frames) {
        sp -= 2;
        put_word(m, sp, word);
    }
    sp -= 2;
    put_word(m, sp, STACK_BC);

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

    Z80EX_CONTEXT* cpu = z80ex_create(read_memory, &m, write_memory, &m, read_port, nullptr, write_port, nullptr,
                                      interrupt_vector, nullptr);
    // As usr-no leaves it: BC holds the address, STACK-BC is on the stack; interrupts on, IM 1.
    z80ex_set_reg(cpu, regPC, uint16_t(address));
    z80ex_set_reg(cpu, regBC, uint16_t(address));
    z80ex_set_reg(cpu, regSP, uint16_t(sp));
    z80ex_set_reg(cpu, regIY, IY_FOR_BASIC);
    z80ex_set_reg(cpu, regIX, 0x1234);
    z80ex_set_reg(cpu, regHL_, HL_ALTERNATE);
    z80ex_set_reg(cpu, regDE_, 0x5A5A);
    z80ex_set_reg(cpu, regBC_, 0xA5A5);
    z80ex_set_reg(cpu, regAF_, 0x3C3C);
    z80ex_set_reg(cpu, regIM, 1);
    z80ex_set_reg(cpu, regIFF1, 1);
    z80ex_set_reg(cpu, regIFF2, 1);

    long steps = 0, limit = 3L * c.length + 1000;
    int interrupts = 0;
    while (z80ex_get_reg(cpu, regPC) != STACK_BC && steps < limit) {
        z80ex_step(cpu);
        if (++steps % INTERRUPT_EVERY == 0 && z80ex_int_possible(cpu) && z80ex_int(cpu) > 0)
            ++interrupts;
    }
    if (c.length >= 100) {
        EXPECT_GT(interrupts, 0) << "the move ran without an interrupt";
    }

    EXPECT_EQ(z80ex_get_reg(cpu, regPC), STACK_BC) << "no return after " << steps << " steps";
    EXPECT_EQ(z80ex_get_reg(cpu, regSP), sp + 2);
    EXPECT_EQ(z80ex_get_reg(cpu, regBC), 0) << "USR's value, which RANDOMIZE takes";
    EXPECT_EQ(z80ex_get_reg(cpu, regIY), IY_FOR_BASIC);
    EXPECT_EQ(z80ex_get_reg(cpu, regIX), 0x1234);
    EXPECT_EQ(z80ex_get_reg(cpu, regHL_), HL_ALTERNATE);
    EXPECT_EQ(z80ex_get_reg(cpu, regDE_), 0x5A5A);
    EXPECT_EQ(z80ex_get_reg(cpu, regBC_), 0xA5A5);
    EXPECT_EQ(z80ex_get_reg(cpu, regAF_), 0x3C3C);
    z80ex_destroy(cpu);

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
