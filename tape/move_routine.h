// The short Z80 routine a converted loader carries to move a CODE block from
// where LOAD *"m" put it to where its tape put it, the REM line that carries
// it and the USR expression that finds it wherever the program lies. Platform-free.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The memory plan a converted loader follows (docs/interface1_memory.md gives
// the reasons and sources; the constants are in tape/interface1_memory.h).
//   c  the RAMTOP the tape loader works with: its CLEAR, or 65367 (a 48K after NEW) without one;
//   E  the highest STKEND while the loader runs: PROG_WITH_IF1 + its program and the variables
//      it saved or loads + the variables' end marker + BASIC_WORK_ALLOWANCE (its edit line,
//      work space and calculator stack).
// 1. While a LOAD *"m" runs, the channel and map stand in front of the program, so
//    RAMTOP must be at least r = E + LOAD_CHANNEL_SPACE + TEST_ROOM_MARGIN + LOAD_STACK_ALLOWANCE.
//    When c < r, CLEAR r goes before the first LOAD (r <= 65535; a larger r: the loader does not
//    fit; above 65367 the stack lies among the UDGs: warn if the loader sets any).
// 2. A CODE block at a..a+n-1 loads where its tape put it when it lies wholly below the system
//    variables (screen, printer buffer), or clear of both the channel and the stack:
//    a >= E + LOAD_CHANNEL_SPACE + TEST_ROOM_MARGIN and, unless it lies wholly above RAMTOP,
//    a + n <= RAMTOP + 1 - LOAD_STACK_ALLOWANCE. A block reaching into the system variables
//    cannot be mended.
// 3. Any other block loads higher, at h with RAMTOP < h and h + n <= 65536, on a place that no
//    block's final place nor another block's load place overlaps; where no such h exists: warn.
// 4. Every LOAD *"m" opens the channel again, so the moves wait until after the last LOAD.
//    Then, if step 1 raised RAMTOP, CLEAR c gives back the tape's RAMTOP and puts the stack
//    under c (c must still pass CLEAR's test c > STKEND + CLEAR_MARGIN, and CLEAR deletes the
//    variables, clears the screen and RESTOREs: warn when the loader relies on them).
// 5. Each moved block, in the order the tape loaded them, is moved by
//    RANDOMIZE USR (PEEK 23635+256*PEEK 23636+offset). Its final place must leave alone the
//    BASIC area up to STKEND + TEST_ROOM_MARGIN (the routine itself is there) and the machine
//    stack it returns through, from RAMTOP down LOAD_STACK_ALLOWANCE bytes (what the interpreter
//    and an interrupt push below RAMTOP at that moment), and no block the tape loaded after it.
//    Its own load place may overlap its final place: the routine picks LDIR or LDDR. It returns
//    0 in BC, so RANDOMIZE seeds RND from FRAMES, as any RANDOMIZE USR does.
// The mend is all or nothing: where any block cannot be moved, the loader is left as it was,
// with warnings (tape/loader_memory.* makes the plan).

// LD HL,from; LD DE,to; LD BC,length; LDIR or LDDR; RET.
// Position-independent: its addresses are immediate operands, it has no jump,
// call or data of its own. It changes only AF, BC, DE and HL, so IY, IX and the
// alternate set (H'L' among them) are as BASIC left them, and it returns through
// the address USR put on the stack.
constexpr int MOVE_ROUTINE_SIZE = 12;

enum MoveRoutineVerdict {
    MOVE_ROUTINE_DONE,
    MOVE_ROUTINE_EMPTY,     // length 0: LDIR would move 65536 bytes
    MOVE_ROUTINE_PAST_END,  // the block would run past 0xFFFF at its source or destination
};

struct MoveRoutine {
    MoveRoutineVerdict verdict;
    uint8_t bytes[MOVE_ROUTINE_SIZE];  // set when DONE
};

// The routine that copies `length` bytes from `source` to `destination`,
// downwards-safe (LDIR) when the destination is lower, upwards-safe (LDDR) when higher.
MoveRoutine make_move_routine(uint32_t source, uint32_t destination, uint32_t length);

// A program line `line_number` (1..9999) of REM followed by `count` bytes
// carried as they are: the interpreter skips a REM line by its length, so any
// byte may stand there (LIST may show bytes such as 13 or 14 oddly).
std::vector<uint8_t> rem_line(int line_number, const uint8_t* bytes, int count);
// Where the carried bytes start, counted from the start of the REM line.
constexpr int REM_LINE_BYTES_OFFSET = 5;  // line number, length, REM

// "USR (PEEK 23635+256*PEEK 23636+offset)": the address `offset` bytes after
// the start of the program, read from PROG when the statement runs.
std::string usr_call_text(int offset);
// The same expression as program codes: keywords as tokens, each number with
// its hidden small-integer form.
std::vector<uint8_t> usr_call_codes(int offset);
