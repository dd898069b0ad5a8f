// Display text of Spectrum names in UTF-8, for consoles, JSON and file
// systems, and a typed name matched against a name. Platform-free.
#pragma once
#include <cstdint>
#include "text/spectrum_name.h"

// Every display character takes at most 3 bytes in UTF-8 (the bullet).
constexpr int NAME_UTF8_BUFFER = 3 * NAME_TEXT_MAX + 1;

// Converts NUL-terminated display text (ASCII and the five Windows-1252
// characters the formatter writes: £ © • « ») into `out` of `out_size` bytes;
// any other byte above 0x7F becomes U+FFFD. A character that does not fit
// whole is left out with everything after it. Returns `out`.
const char* display_text_to_utf8(const char* text, char* out, int out_size);

inline const char* display_text_to_utf8(const char* text, char (&out)[NAME_UTF8_BUFFER])
{
    return display_text_to_utf8(text, out, NAME_UTF8_BUFFER);
}

// format_spectrum_name, then display_text_to_utf8.
const char* format_spectrum_name_utf8(const uint8_t* name, char (&utf8)[NAME_UTF8_BUFFER]);

// True when `typed` (UTF-8) is the name as listed, trailing spaces of both ignored.
bool name_matches(const uint8_t* name, const char* typed);
