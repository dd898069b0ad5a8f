// Typed UTF-8 text turned into a 10-byte Spectrum name (file_name,
// cartridge_name), or the reason the Spectrum cannot store it. Platform-free.
#pragma once
#include <cstdint>
#include "image/cartridge_image.h"

enum NameInputVerdict {
    NAME_INPUT_OK,
    NAME_INPUT_EMPTY,          // no characters, or only spaces
    NAME_INPUT_TOO_LONG,       // more than 10 characters
    NAME_INPUT_NOT_UTF8,       // a byte sequence that is not UTF-8
    NAME_INPUT_BAD_CHARACTER,  // a character with no code in a Spectrum name
};

struct NameInput {
    NameInputVerdict verdict;
    int characters;       // how many the text holds; with a bad byte or character, how many come before it
    int position;         // BAD_CHARACTER: its 1-based character; NOT_UTF8: the 1-based offending byte
    uint32_t code_point;  // BAD_CHARACTER: the character
};

// Reads the NUL-terminated UTF-8 `text`: printable ASCII (32..126) but the
// backtick, and £ and ©, which the Spectrum keeps at 0x60 and 0x7F. Writes
// the name padded with spaces only when the verdict is NAME_INPUT_OK.
// Faults are reported in reading order: the first bad byte or character,
// then emptiness and length.
NameInput name_from_text(const char* text, uint8_t (&name)[SPECTRUM_NAME_LENGTH]);
