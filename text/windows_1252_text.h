// Text stored as Windows-1252 bytes (a TZX's archive info, by custom) as
// UTF-8, for consoles and the window's boxes. Platform-free.
#pragma once
#include <cstdint>

// Every character takes at most 3 bytes of UTF-8.
constexpr int windows_1252_utf8_buffer(int count) { return 3 * count + 1; }

// Converts `count` bytes into NUL-terminated UTF-8 in `out` of `out_size`
// bytes: a control code (below 0x20, and 0x7F) becomes a space, the five codes
// Windows-1252 leaves unassigned U+FFFD. A character that does not fit whole
// is left out with everything after it. Returns `out`.
const char* windows_1252_to_utf8(const uint8_t* bytes, int count, char* out, int out_size);
