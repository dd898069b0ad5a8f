// Turns a 10-byte Spectrum name (cartridge_name, file_name) into one line of
// Windows-1252 display text: keywords spelled out, control codes as «mnemonics».
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int NAME_TEXT_MAX = 100;                    // ten "RANDOMIZE "
constexpr int NAME_TEXT_BUFFER = NAME_TEXT_MAX + 1;   // with the terminating NUL

// Reads exactly 10 bytes of `name`; writes the NUL-terminated text to `text` and returns it.
const char* format_spectrum_name(const uint8_t* name, char (&text)[NAME_TEXT_BUFFER]);

// The same text with its trailing spaces left out, as a name reads inside a
// sentence or an edit box; the padding of a short name is not part of it.
const char* format_spectrum_name_trimmed(const uint8_t* name, char (&text)[NAME_TEXT_BUFFER]);
// How much of `text` is left without its trailing spaces.
size_t length_without_trailing_spaces(const char* text);
