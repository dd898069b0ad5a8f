// The move routine's bytes, the REM line that carries them and the USR
// expression that calls them relative to PROG.
#include "tape/move_routine.h"
#include "tape/basic_loads.h"
#include "tape/interface1_memory.h"

namespace {

// Z80 opcodes the routine is made of.
constexpr uint8_t LD_HL_NN = 0x21;
constexpr uint8_t LD_DE_NN = 0x11;
constexpr uint8_t LD_BC_NN = 0x01;
constexpr uint8_t ED_PREFIX = 0xED;
constexpr uint8_t LDIR = 0xB0;
constexpr uint8_t LDDR = 0xB8;
constexpr uint8_t RET = 0xC9;


uint8_t* put_load(uint8_t* out, uint8_t opcode, uint32_t value)
{
    *out++ = opcode;
    *out++ = uint8_t(value);
    *out++ = uint8_t(value >> 8);
    return out;
}

void put_number(std::vector<uint8_t>& codes, int value)
{
    const std::vector<uint8_t> number = number_codes(uint32_t(value));
    codes.insert(codes.end(), number.begin(), number.end());
}

}  // namespace

MoveRoutine make_move_routine(uint32_t source, uint32_t destination, uint32_t length)
{
    MoveRoutine routine{};
    if (length == 0) {
        routine.verdict = MOVE_ROUTINE_EMPTY;
        return routine;
    }
    if (source + length > 0x10000 || destination + length > 0x10000) {
        routine.verdict = MOVE_ROUTINE_PAST_END;
        return routine;
    }
    // Moving up over an overlap, LDIR would read bytes it has already written: start from the top.
    bool up = destination > source;
    uint32_t first = up ? length - 1 : 0;
    uint8_t* out = routine.bytes;
    out = put_load(out, LD_HL_NN, source + first);
    out = put_load(out, LD_DE_NN, destination + first);
    out = put_load(out, LD_BC_NN, length);
    *out++ = ED_PREFIX;
    *out++ = up ? LDDR : LDIR;
    *out = RET;
    routine.verdict = MOVE_ROUTINE_DONE;
    return routine;
}

std::vector<uint8_t> rem_line(int line_number, const uint8_t* bytes, int count)
{
    int length = 1 + count + 1;  // REM, the bytes, ENTER
    std::vector<uint8_t> line = {uint8_t(line_number >> 8), uint8_t(line_number), uint8_t(length),
                                 uint8_t(length >> 8), TOKEN_REM};
    line.insert(line.end(), bytes, bytes + count);
    line.push_back(ENTER);
    return line;
}

std::string usr_call_text(int offset)
{
    return "USR (PEEK " + std::to_string(SYSVAR_PROG) + "+256*PEEK " + std::to_string(SYSVAR_PROG + 1) + "+" +
           std::to_string(offset) + ")";
}

std::vector<uint8_t> usr_call_codes(int offset)
{
    std::vector<uint8_t> codes = {TOKEN_USR, '(', TOKEN_PEEK};
    put_number(codes, SYSVAR_PROG);
    codes.push_back('+');
    put_number(codes, 256);
    codes.insert(codes.end(), {'*', TOKEN_PEEK});
    put_number(codes, SYSVAR_PROG + 1);
    codes.push_back('+');
    put_number(codes, offset);
    codes.push_back(')');
    return codes;
}
