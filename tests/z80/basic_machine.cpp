// The Spectrum's memory and a USR call on libz80ex; see basic_machine.h.
#include "tests/z80/basic_machine.h"
#include <cstring>
#include "tape/interface1_memory.h"

namespace {

constexpr uint16_t ERROR_RETURN = 0x1303;
constexpr uint16_t STMT_RET = 0x1B76;
constexpr int INTERRUPT_EVERY = 37;  // instructions between maskable interrupts

Z80EX_BYTE read_memory(Z80EX_CONTEXT*, Z80EX_WORD address, int, void* machine)
{
    return static_cast<Machine*>(machine)->memory[address];
}

// Nothing is write-protected, not even the ROM's addresses, so a stray write there changes memory
// and can be found by comparing.
void write_memory(Z80EX_CONTEXT*, Z80EX_WORD address, Z80EX_BYTE value, void* machine)
{
    static_cast<Machine*>(machine)->memory[address] = value;
}

Z80EX_BYTE read_port(Z80EX_CONTEXT*, Z80EX_WORD, void*) { return 0xFF; }
void write_port(Z80EX_CONTEXT*, Z80EX_WORD, Z80EX_BYTE, void*) {}
// In IM 1, which run_usr sets, the Z80 ignores this byte and calls 0x0038.
Z80EX_BYTE interrupt_vector(Z80EX_CONTEXT*, void*) { return 0xFF; }

}  // namespace

// Low byte first; both addresses wrap at 64K, so a word at 0xFFFF has its high byte at 0.
void put_word(Machine& m, uint32_t address, uint32_t value)
{
    m.memory[address & 0xFFFF] = uint8_t(value);
    m.memory[(address + 1) & 0xFFFF] = uint8_t(value >> 8);
}

// The high byte is mixed in because the product alone repeats every 256 bytes: address 0 gives
// 0x11, address 0x0100 gives 0x10.
uint8_t background(uint32_t address) { return uint8_t((address * 131u + 17u) ^ (address >> 8)); }

void fill_background(Machine& m)
{
    for (uint32_t a = 0; a < 0x10000; ++a)
        m.memory[a] = background(a);
    // Copied after the fill, which would otherwise overwrite it.
    const uint8_t handler[] = {0xF5, 0xE5, 0xE1, 0xF1, 0xFB, 0xC9};
    std::memcpy(m.memory + 0x38, handler, sizeof handler);
}

// With ramtop 24199, ERR_SP becomes 24196, the four frames bring SP to 24188, and STACK_BC lies at
// the returned 24186.
uint32_t put_basic_stack(Machine& m, uint32_t ramtop)
{
    // The GO SUB end marker, the error return (ERR_SP), STMT-RET, three words
    // of the scanner and calculator, then usr-no's STACK-BC.
    uint32_t sp = ramtop;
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
    return sp;
}

// Only one factor follows USR, so a sum must stand in brackets to be read whole.
long UsrExpression::value()
{
    expect(0xC0, "USR");
    return factor();
}

long UsrExpression::sum()
{
    long total = product();
    while (m_.memory[at_] == '+') {
        ++at_;
        total += product();
    }
    return total;
}

long UsrExpression::product()
{
    long total = factor();
    while (m_.memory[at_] == '*') {
        ++at_;
        total *= factor();
    }
    return total;
}

// PEEK takes just the next factor: with 203 at 23635 and 92 at 23636, PEEK 23635+256*PEEK 23636
// gives 203 + 256 * 92 = 23755. Spaces aren't skipped; one here falls through to number() and sets
// a fault.
long UsrExpression::factor()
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

// After the digits come the mark 0x0E and five bytes; 23635 is 00 00 53 5C 00. The hidden value is
// returned, and the digits must spell it exactly, without leading zeros.
long UsrExpression::number()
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

// Steps past the byte even when it doesn't match, so evaluation goes on; a result means something
// only while fault is empty. An earlier fault is kept.
void UsrExpression::expect(uint8_t code, const std::string& what)
{
    if (m_.memory[at_] != code && fault.empty())
        fault = "expected " + what + " at " + std::to_string(at_);
    ++at_;
}

UsrRun run_usr(Machine& m, uint16_t address, uint32_t sp, long limit)
{
    Z80EX_CONTEXT* cpu = z80ex_create(read_memory, &m, write_memory, &m, read_port, nullptr, write_port, nullptr,
                                      interrupt_vector, nullptr);
    // As usr-no leaves it: BC holds the address, STACK-BC is on the stack; interrupts on, IM 1.
    z80ex_set_reg(cpu, regPC, address);
    z80ex_set_reg(cpu, regBC, address);
    z80ex_set_reg(cpu, regSP, uint16_t(sp));
    z80ex_set_reg(cpu, regIY, IY_FOR_BASIC);
    // These register values are compared again after the run, so the two places must be changed
    // together.
    z80ex_set_reg(cpu, regIX, 0x1234);
    z80ex_set_reg(cpu, regHL_, HL_ALTERNATE);
    z80ex_set_reg(cpu, regDE_, 0x5A5A);
    z80ex_set_reg(cpu, regBC_, 0xA5A5);
    z80ex_set_reg(cpu, regAF_, 0x3C3C);
    z80ex_set_reg(cpu, regIM, 1);
    z80ex_set_reg(cpu, regIFF1, 1);
    z80ex_set_reg(cpu, regIFF2, 1);
    UsrRun run{false, 0, 0, 0, false};
    // PC is tested before each step, so nothing at STACK_BC is executed; the limit ends a routine
    // that never returns.
    while (z80ex_get_reg(cpu, regPC) != STACK_BC && run.steps < limit) {
        z80ex_step(cpu);
        // An interrupt that can't be taken at its turn is skipped, not postponed, and only
        // accepted ones are counted.
        if (++run.steps % INTERRUPT_EVERY == 0 && z80ex_int_possible(cpu) && z80ex_int(cpu) > 0)
            ++run.interrupts;
    }
    // The final RET pops the STACK_BC word, so SP must end two higher, 24186 becoming 24188.
    // Reaching the address with an unbalanced stack doesn't count as a return.
    run.returned = z80ex_get_reg(cpu, regPC) == STACK_BC && z80ex_get_reg(cpu, regSP) == sp + 2;
    run.bc = z80ex_get_reg(cpu, regBC);
    run.basic_kept = z80ex_get_reg(cpu, regIY) == IY_FOR_BASIC && z80ex_get_reg(cpu, regIX) == 0x1234 &&
                     z80ex_get_reg(cpu, regHL_) == HL_ALTERNATE && z80ex_get_reg(cpu, regDE_) == 0x5A5A &&
                     z80ex_get_reg(cpu, regBC_) == 0xA5A5 && z80ex_get_reg(cpu, regAF_) == 0x3C3C;
    z80ex_destroy(cpu);
    return run;
}
