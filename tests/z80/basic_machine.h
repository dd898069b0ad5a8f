// A 48K Spectrum's memory on an emulated Z80 (libz80ex) as BASIC leaves it
// when a USR call starts machine code: the USR expression read from memory as
// the ROM reads it, BASIC's stack under RAMTOP, and the call run to its return.
#pragma once
#include <z80ex/z80ex.h>
#include <cstdint>
#include <string>

constexpr uint16_t STACK_BC = 0x2D2B;      // where usr-no sends the routine's RET: the ROM's STACK-BC
constexpr uint16_t HL_ALTERNATE = 0x2758;  // what H'L' holds for BASIC
constexpr uint16_t SYSVAR_VARS = 23627;
constexpr int INTERRUPT_PUSH = 6;          // return address and the stand-in handler's AF and HL

struct Machine {
    uint8_t memory[0x10000];
};

void put_word(Machine& m, uint32_t address, uint32_t value);

// Background bytes that differ from address to address, so a stray write shows;
// a stand-in for the ROM's IM 1 handler at 0x0038 (PUSH AF, PUSH HL, POP HL, POP AF, EI, RET).
void fill_background(Machine& m);
uint8_t background(uint32_t address);

// BASIC's stack under `ramtop` as CLEAR leaves it, then the interpreter's
// frames and usr-no's STACK-BC: the SP a USR routine starts with.
uint32_t put_basic_stack(Machine& m, uint32_t ramtop);

// The value of the USR expression at `at`, read as the ROM reads it: each
// number by its hidden small-integer form, PEEK binding tighter than *, * than +.
class UsrExpression {
public:
    UsrExpression(const Machine& m, uint32_t at) : m_(m), at_(at) {}
    long value();
    std::string fault;

private:
    long sum();
    long product();
    long factor();
    long number();
    void expect(uint8_t code, const std::string& what);

    const Machine& m_;
    uint32_t at_;
};

struct UsrRun {
    bool returned;     // PC reached STACK_BC with SP just above where it started
    long steps;
    int interrupts;
    uint16_t bc;       // USR's value
    bool basic_kept;   // IY, IX and the alternate registers as BASIC left them
};

// Runs the routine at `address` as usr-no calls it, with maskable interrupts
// firing every few instructions, for at most `limit` instructions.
UsrRun run_usr(Machine& m, uint16_t address, uint32_t sp, long limit);
