// What a BASIC program does with tapes and memory, found by walking its
// lines: each LOAD, SAVE, MERGE and VERIFY with its name and what follows it,
// POKEs into the Interface 1's variables, CLEARs, USR calls and 128K paging.
// Platform-free.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "text/spectrum_code.h"

// The tokens the scan looks for, as the Spectrum stores them.
constexpr uint8_t TOKEN_LOAD = 0xEF;
constexpr uint8_t TOKEN_SAVE = 0xF8;
constexpr uint8_t TOKEN_MERGE = 0xD5;
constexpr uint8_t TOKEN_VERIFY = 0xD6;
constexpr uint8_t TOKEN_POKE = 0xF4;
constexpr uint8_t TOKEN_CLEAR = 0xFD;
constexpr uint8_t TOKEN_USR = 0xC0;
constexpr uint8_t TOKEN_PEEK = 0xBE;
constexpr uint8_t TOKEN_OUT = 0xDF;
constexpr uint8_t TOKEN_THEN = 0xCB;
constexpr uint8_t TOKEN_REM = 0xEA;
constexpr uint8_t TOKEN_VAL = 0xB0;
constexpr uint8_t TOKEN_CODE = 0xAF;
constexpr uint8_t TOKEN_SCREEN = 0xAA;
constexpr uint8_t TOKEN_DATA = 0xE4;
constexpr uint8_t TOKEN_LINE = 0xCA;
constexpr uint8_t TOKEN_RANDOMIZE = 0xF9;
// Statements that make variables, or rely on what CLEAR takes away.
constexpr uint8_t TOKEN_LET = 0xF1;
constexpr uint8_t TOKEN_DIM = 0xE9;
constexpr uint8_t TOKEN_FOR = 0xEB;
constexpr uint8_t TOKEN_INPUT = 0xEE;
constexpr uint8_t TOKEN_READ = 0xE3;
constexpr uint8_t TOKEN_GO_SUB = 0xED;
constexpr uint8_t TOKEN_RETURN = 0xFE;
constexpr int HIDDEN_NUMBER_LENGTH = 5;

// The 128K's paging: port 0x7FFD and BANKM, the copy of it the 128K ROM keeps.
constexpr uint32_t PAGING_PORT = 0x7FFD;
constexpr uint32_t SYSVAR_BANKM = 23388;

enum BasicFindKind {
    FIND_TAPE_COMMAND,  // LOAD, SAVE, MERGE or VERIFY of a tape file (not one with '*')
    FIND_MICRODRIVE_COMMAND,  // one of *"m";N;"name": name_literal when the name is one literal
    FIND_IF1_POKE,      // a POKE whose literal address lies among the Interface 1's variables
    FIND_CLEAR,         // CLEAR with a value: value_known when it is a literal and nothing more
    FIND_USR,           // a USR call, anywhere in a statement
    FIND_PAGING,        // OUT to 0x7FFD or POKE into BANKM: a 128K program
};

enum LoadSuffix {
    SUFFIX_PROGRAM,     // nothing after the name, or LINE n
    SUFFIX_CODE,        // CODE, with or without numbers
    SUFFIX_SCREEN,      // SCREEN$
    SUFFIX_NUMBER_ARRAY,     // DATA a()
    SUFFIX_CHARACTER_ARRAY,  // DATA a$()
};

struct BasicFind {
    BasicFindKind kind;
    int line_number;
    int line_start;       // offset of the line's number in the program
    int statement_start;  // offset of the statement's keyword (the USR token for FIND_USR)
    int statement_end;    // offset of the ':' or ENTER that ends it
    uint8_t keyword;      // the statement's token
    bool name_literal;    // FIND_TAPE_COMMAND: the name is one string literal; else an expression
    int name_start;       // offset of the literal's opening quote, when name_literal
    int name_end;         // offset just past its closing quote
    std::vector<uint8_t> name;  // the literal's characters (a doubled quote as one)
    LoadSuffix suffix;
    bool value_known;     // the address or value is a literal number or VAL "digits"
    uint32_t value;       // POKE's address, CLEAR's value, USR's address, OUT's port;
                          // a tape command's address after CODE
    // FIND_CLEAR, and a tape command with CODE: where the value stands (after
    // the spaces), up to the end of its literal; value_start == value_end
    // when nothing follows CODE. For CODE, value_known only when the literal
    // is followed by nothing or ','; for CLEAR, only by nothing.
    int value_start;
    int value_end;
};

// A statement's first byte and its line: the keyword, or what stands there.
struct BasicStatement {
    int start;
    uint8_t keyword;
    int line_number;
};

struct BasicScan {
    std::vector<BasicFind> finds;
    std::vector<BasicStatement> statements;  // every statement, in program order (REM's rest is none)
    std::string stop;  // empty, or where the lines stop making sense and why
};

// Walks the lines in the first `program_length` bytes.
BasicScan scan_basic(const uint8_t* bytes, int program_length);

// The value of the number at `at` (digits and their hidden form, or VAL
// "digits"), setting `value`; false when it is neither.
bool literal_number_at(const uint8_t* bytes, int at, int end, uint32_t& value);

// The program codes of `value` (0..65535) as typed: its digits and hidden
// small-integer form, or VAL "digits" when `as_val`.
std::vector<uint8_t> number_codes(uint32_t value, bool as_val = false);

// True when `bytes` hold a CALL or JP to the ROM's tape loading routines
// (LD-BYTES 0x0556, its entry 0x056C, LD-BLOCK 0x0802); `at` is set to the first.
bool calls_rom_tape_loader(const uint8_t* bytes, int count, int& at);
