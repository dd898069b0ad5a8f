// Text as a Spectrum prints it, and its two written forms: readable UTF-8 for
// people and the escapes of the text-BASIC tools. Platform-free.
#pragma once
#include <cstdint>
#include <string>
#include "text/spectrum_code.h"

// One line of Spectrum character codes as PRINT or LIST would send them, with
// every keyword token already spelled out (so no code above 0xA4 remains):
// 32..127 characters (0x5E is ↑, 0x60 is £, 0x7F is ©), 0x80..0x8F block
// graphics, 0x90..0xA4 UDGs A..U, 0x10..0x17 colour and position controls
// each followed by its parameter bytes (one; two for AT and TAB), any other
// code below 32 a control code shown as a mark.
using SpectrumText = std::string;

// The mark of the control code at `at` of `text` (a CODE_CONTROL), with the
// parameters the text still holds, as the names mark it but without the guillemets
// ("ink 2", "at 5,10", "tab 8", "ent"); each missing parameter shows as "?".
// Returns the codes it takes, the control's included.
size_t control_mark(const SpectrumText& text, size_t at, std::string& mark);

// Appends one code as PRINT and LIST send it: a keyword spelled out, with a
// space before it by the ROM's rule, any other code as it is. `needs_space`
// carries the rule from code to code; a control's parameter bytes are
// appended by the caller and leave it alone.
void append_spectrum_code(SpectrumText& text, uint8_t code, bool& needs_space);

// The `count` codes at `bytes` as PRINT sends them: keywords spelled out and
// spaced, a control's parameter bytes kept as they are.
SpectrumText spectrum_text_of(const uint8_t* bytes, int count);

// `text` as LIST writes a string: between double quotes, a quote inside it
// doubled, a control's parameter bytes kept as they are (a parameter of 34 is
// no quote).
SpectrumText quoted_string(const SpectrumText& text);

// Readable UTF-8: block graphics as Unicode quadrant characters, ↑ £ © as
// themselves, UDGs as «udgA».. «udgU», controls as «mnemonic N» like the
// names («ink 2», «at 5,10», «tab 8»), other control codes as •. A control
// whose parameters the text lacks shows "?" for them.
std::string readable_text(const SpectrumText& text);

// The escapes of the text-BASIC tools: \  .. \:: for block graphics, \a..\u
// for UDGs, ` for £, \* for ©, \\ for a backslash, and every control code and
// parameter byte as zmakebas reads a byte, \{16}\{2} for INK 2.
std::string escaped_text(const SpectrumText& text);
