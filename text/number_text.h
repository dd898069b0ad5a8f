// Numbers as the program shows them: unsigned decimal without leading zeros,
// and upper-case hexadecimal digits. Platform-free.
#pragma once
#include <cstdint>

constexpr int DECIMAL_DIGITS_MAX = 10;  // 4294967295

// Writes `value` in decimal at `out`, most significant digit first, without a
// terminator; returns how many digits (1..10).
int write_decimal(char* out, uint32_t value);

constexpr int GROUPED_DECIMAL_BUFFER = DECIMAL_DIGITS_MAX + 3 + 1;  // 4,294,967,295 and a terminator

// `value` in decimal with a comma before each group of three digits from the
// right ("137,400"), as a report line gives a count of bytes; terminated.
const char* grouped_decimal(uint32_t value, char (&text)[GROUPED_DECIMAL_BUFFER]);

constexpr char hex_digit(unsigned nibble) { return "0123456789ABCDEF"[nibble & 0x0F]; }

// Two digits, no terminator.
inline void write_hex_byte(char* out, uint8_t value)
{
    out[0] = hex_digit(value >> 4);
    out[1] = hex_digit(value);
}
