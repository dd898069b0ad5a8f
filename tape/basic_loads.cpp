// Walks a BASIC program's lines for its tape commands, POKEs, CLEARs, USR
// calls and paging; strings and hidden numbers are stepped over whole.
#include "tape/basic_loads.h"
#include <cmath>
#include "tape/interface1_memory.h"

namespace {


int skip_spaces(const uint8_t* bytes, int at, int end)
{
    while (at < end && bytes[at] == ' ')
        ++at;
    return at;
}

// The offset past the string literal whose opening quote is at `at`, or -1 when it has no end.
int string_end(const uint8_t* bytes, int at, int end, std::vector<uint8_t>* text)
{
    for (int i = at + 1; i < end; ++i) {
        if (bytes[i] != '"') {
            if (text)
                text->push_back(bytes[i]);
            continue;
        }
        if (i + 1 < end && bytes[i + 1] == '"') {  // a doubled quote stands for one
            if (text)
                text->push_back('"');
            ++i;
            continue;
        }
        return i + 1;
    }
    return -1;
}

uint32_t hidden_number_value(const uint8_t* n)
{
    if (n[0] == 0)  // the small-integer form: 0, sign, low, high, 0
        return n[1] == 0 ? uint32_t(n[2] | n[3] << 8) : uint32_t(0x10000 - (n[2] | n[3] << 8)) & 0xFFFF;
    const double mantissa = ((n[1] | 0x80) * 16777216.0 + n[2] * 65536.0 + n[3] * 256.0 + n[4]) / 4294967296.0;
    const double v = std::ldexp(mantissa, n[0] - 128);
    return v < 0 || v > 4294967295.0 ? 0 : uint32_t(v + 0.5);
}

// The number at `at` (digits and their hidden form, or VAL "digits"): the
// offset past it, and its value in `value` when asked; -1 when it is neither.
int number_literal(const uint8_t* bytes, int at, int end, uint32_t* value)
{
    if (at < end && bytes[at] == TOKEN_VAL) {
        const int quote = skip_spaces(bytes, at + 1, end);
        if (quote >= end || bytes[quote] != '"')
            return -1;
        std::vector<uint8_t> text;
        const int past = string_end(bytes, quote, end, &text);
        if (past < 0 || text.empty() || text.size() > 9)
            return -1;
        uint32_t v = 0;
        for (uint8_t c : text) {
            if (c < '0' || c > '9')
                return -1;
            v = v * 10 + (c - '0');
        }
        if (value)
            *value = v;
        return past;
    }
    int i = at;
    while (i < end && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == '.' || bytes[i] == ' '))
        ++i;
    if (i == at || i + HIDDEN_NUMBER_LENGTH >= end || bytes[i] != NUMBER_MARK)
        return -1;
    if (value)
        *value = hidden_number_value(bytes + i + 1);
    return i + 1 + HIDDEN_NUMBER_LENGTH;
}

// The offset just past the statement starting at `at`: its ':' or ENTER outside strings.
int statement_end(const uint8_t* bytes, int at, int end)
{
    int i = at;
    while (i < end && bytes[i] != ':' && bytes[i] != ENTER) {
        if (bytes[i] == '"') {
            const int past = string_end(bytes, i, end, nullptr);
            i = past < 0 ? end : past;
        } else if (bytes[i] == NUMBER_MARK)
            i += 1 + HIDDEN_NUMBER_LENGTH;
        else
            ++i;
    }
    return i < end ? i : end;
}

// The offset of the first `token` from `at` up to `end` outside strings and hidden numbers, or -1.
int token_in(const uint8_t* bytes, int at, int end, uint8_t token)
{
    for (int i = at; i < end; ++i) {
        if (bytes[i] == '"') {
            const int past = string_end(bytes, i, end, nullptr);
            if (past < 0)
                return -1;
            i = past - 1;
        } else if (bytes[i] == NUMBER_MARK) {
            i += HIDDEN_NUMBER_LENGTH;
        } else if (bytes[i] == token) {
            return i;
        }
    }
    return -1;
}

LoadSuffix suffix_at(const uint8_t* bytes, int at, int end)
{
    at = skip_spaces(bytes, at, end);
    if (at >= end)
        return SUFFIX_PROGRAM;
    if (bytes[at] == TOKEN_CODE)
        return SUFFIX_CODE;
    if (bytes[at] == TOKEN_SCREEN)
        return SUFFIX_SCREEN;
    if (bytes[at] == TOKEN_DATA) {
        const int letter = skip_spaces(bytes, at + 1, end);
        const int dollar = skip_spaces(bytes, letter + 1, end);
        return dollar < end && bytes[dollar] == '$' ? SUFFIX_CHARACTER_ARRAY : SUFFIX_NUMBER_ARRAY;
    }
    return SUFFIX_PROGRAM;
}

// What follows CODE, from `at` just past it: nothing, a literal address
// (and perhaps a length after ','), or an expression.
void code_address(const uint8_t* bytes, int at, int end, BasicFind& find)
{
    find.value_start = find.value_end = at;
    const int value = skip_spaces(bytes, at, end);
    if (value >= end)
        return;
    find.value_start = value;
    find.value_end = value;
    const int past = number_literal(bytes, value, end, &find.value);
    if (past < 0)
        return;
    find.value_end = past;
    const int next = skip_spaces(bytes, past, end);
    find.value_known = next >= end || bytes[next] == ',';
}

// The tape command at `keyword`, or false when it is one with '*' (a channel, not the tape).
bool tape_command(const uint8_t* bytes, int keyword, int end, BasicFind& find)
{
    int at = skip_spaces(bytes, keyword + 1, end);
    find.kind = FIND_TAPE_COMMAND;
    find.name_literal = false;
    if (at < end && bytes[at] == '*') {
        // *"m";N;"name": the name is the literal after the drive number.
        const int channel = skip_spaces(bytes, at + 1, end);
        const int past = channel < end && bytes[channel] == '"' ? string_end(bytes, channel, end, nullptr) : -1;
        const int semicolon = past < 0 ? end : skip_spaces(bytes, past, end);
        if (semicolon >= end || bytes[semicolon] != ';' || bytes[channel + 1] != 'm')
            return false;
        find.kind = FIND_MICRODRIVE_COMMAND;
        uint32_t drive = 0;
        const int number = skip_spaces(bytes, semicolon + 1, end);
        if (!literal_number_at(bytes, number, end, drive))
            return true;
        int after = number;
        while (after < end && bytes[after] != NUMBER_MARK)
            ++after;
        after = skip_spaces(bytes, after + 1 + HIDDEN_NUMBER_LENGTH, end);
        if (after >= end || bytes[after] != ';')
            return true;
        at = skip_spaces(bytes, after + 1, end);
        find.value_known = true;
        find.value = drive;
    }
    if (at < end && bytes[at] == '"') {
        const int past = string_end(bytes, at, end, &find.name);
        if (past > 0) {
            const int next = skip_spaces(bytes, past, end);
            const uint8_t b = next < end ? bytes[next] : ENTER;
            // A literal followed by anything but a suffix or the end is part of an expression ("a"+b$).
            if (b == ':' || b == ENTER || b == TOKEN_CODE || b == TOKEN_SCREEN || b == TOKEN_DATA ||
                b == TOKEN_LINE) {
                find.name_literal = true;
                find.name_start = at;
                find.name_end = past;
                find.suffix = suffix_at(bytes, past, end);
                if (find.suffix == SUFFIX_CODE && find.kind == FIND_TAPE_COMMAND)
                    code_address(bytes, next + 1, end, find);
            }
        }
    }
    if (!find.name_literal)
        find.name.clear();
    return true;
}

void scan_statement(const uint8_t* bytes, int at, int end, BasicFind base, BasicScan& scan)
{
    std::vector<BasicFind>& finds = scan.finds;
    scan.statements.push_back({at, bytes[at], base.line_number});
    base.statement_start = at;
    base.statement_end = end;
    base.keyword = bytes[at];
    BasicFind find = base;
    switch (bytes[at]) {
    case TOKEN_LOAD:
    case TOKEN_SAVE:
    case TOKEN_MERGE:
    case TOKEN_VERIFY:
        if (tape_command(bytes, at, end, find))
            finds.push_back(find);
        break;
    case TOKEN_POKE:
        find.value_known = literal_number_at(bytes, skip_spaces(bytes, at + 1, end), end, find.value);
        if (find.value_known && if1_variable_at(find.value)) {
            find.kind = FIND_IF1_POKE;
            finds.push_back(find);
        } else if (find.value_known && find.value == SYSVAR_BANKM) {
            find.kind = FIND_PAGING;
            finds.push_back(find);
        }
        break;
    case TOKEN_CLEAR: {
        // CLEAR alone keeps RAMTOP; any value sets it, known only when it is one literal.
        find.value_start = skip_spaces(bytes, at + 1, end);
        if (find.value_start >= end)
            break;
        find.kind = FIND_CLEAR;
        find.value_end = number_literal(bytes, find.value_start, end, &find.value);
        find.value_known = find.value_end >= 0 && skip_spaces(bytes, find.value_end, end) >= end;
        finds.push_back(find);
        break;
    }
    case TOKEN_OUT:
        find.value_known = literal_number_at(bytes, skip_spaces(bytes, at + 1, end), end, find.value);
        if (find.value_known && find.value == PAGING_PORT) {
            find.kind = FIND_PAGING;
            finds.push_back(find);
        }
        break;
    default:
        break;
    }
    // USR anywhere in the statement.
    for (int i = token_in(bytes, at, end, TOKEN_USR); i >= 0; i = token_in(bytes, i + 1, end, TOKEN_USR)) {
        BasicFind usr = base;
        usr.kind = FIND_USR;
        usr.statement_start = i;
        usr.value_known = literal_number_at(bytes, skip_spaces(bytes, i + 1, end), end, usr.value);
        finds.push_back(usr);
    }
}

}  // namespace

bool literal_number_at(const uint8_t* bytes, int at, int end, uint32_t& value)
{
    return number_literal(bytes, at, end, &value) >= 0;
}

std::vector<uint8_t> number_codes(uint32_t value, bool as_val)
{
    const std::string digits = std::to_string(value);
    std::vector<uint8_t> codes;
    if (as_val)
        codes.insert(codes.end(), {TOKEN_VAL, '"'});
    codes.insert(codes.end(), digits.begin(), digits.end());
    if (as_val)
        codes.push_back('"');
    else  // a typed number is followed by its hidden small-integer form
        codes.insert(codes.end(), {NUMBER_MARK, 0, 0, uint8_t(value), uint8_t(value >> 8), 0});
    return codes;
}

BasicScan scan_basic(const uint8_t* bytes, int program_length)
{
    BasicScan scan;
    int at = 0;
    while (at < program_length) {
        if (program_length - at < 4) {
            scan.stop = "the program ends inside a line's number and length at offset " + std::to_string(at);
            break;
        }
        const int number = bytes[at] << 8 | bytes[at + 1];
        const int length = bytes[at + 2] | bytes[at + 3] << 8;
        if (number > 16383) {
            scan.stop = "offset " + std::to_string(at) + " holds no line number (" + std::to_string(number) + ")";
            break;
        }
        const int text = at + 4;
        const int end = text + length;
        if (length == 0 || end > program_length) {
            scan.stop = "line " + std::to_string(number) + " says it is " + std::to_string(length) +
                        " bytes long, " + std::to_string(program_length - text) + " are left";
            break;
        }
        if (bytes[end - 1] != ENTER) {
            scan.stop = "line " + std::to_string(number) + " does not end with ENTER where its length says";
            break;
        }
        BasicFind base{};
        base.line_number = number;
        base.line_start = at;
        int s = text;
        while (s < end) {
            s = skip_spaces(bytes, s, end);
            if (s >= end || bytes[s] == ENTER)
                break;
            if (bytes[s] == TOKEN_REM)  // the rest of the line is not BASIC
                break;
            const int e = statement_end(bytes, s, end - 1);  // at most the line's ENTER, even past a string left open
            // IF ... THEN starts a statement after THEN.
            const int then = token_in(bytes, s, e, TOKEN_THEN);
            if (then >= 0) {
                scan_statement(bytes, s, then, base, scan);
                const int after = skip_spaces(bytes, then + 1, e);
                if (after < e && bytes[after] != TOKEN_REM)
                    scan_statement(bytes, after, e, base, scan);
            } else {
                scan_statement(bytes, s, e, base, scan);
            }
            s = e + 1;
        }
        at = end;
    }
    return scan;
}

bool calls_rom_tape_loader(const uint8_t* bytes, int count, int& at)
{
    constexpr uint16_t TARGETS[] = {0x0556, 0x056C, 0x0802};
    for (int i = 0; i + 2 < count; ++i) {
        if (bytes[i] != 0xCD && bytes[i] != 0xC3)  // CALL nn, JP nn
            continue;
        const uint16_t target = uint16_t(bytes[i + 1] | bytes[i + 2] << 8);
        for (uint16_t t : TARGETS)
            if (target == t) {
                at = i;
                return true;
            }
    }
    return false;
}
