// Numbers as the program shows them: unsigned decimal without leading zeros,
// and upper-case hexadecimal digits. Platform-free.
#pragma once
#include <cstdint>

constexpr int DECIMAL_DIGITS_MAX = 10;  // 4294967295

// Writes `value` in decimal at `out`, most significant digit first, without a
// terminator; returns how many digits (1..10).
int write_decimal(char* out, uint32_t value);

constexpr char hex_digit(unsigned nibble) { return "0123456789ABCDEF"[nibble & 0x0F]; }

// Two digits, no terminator.
inline void write_hex_byte(char* out, uint8_t value)
{
    out[0] = hex_digit(value >> 4);
    out[1] = hex_digit(value);
}
