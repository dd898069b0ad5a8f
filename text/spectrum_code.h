// What a Spectrum character code is (a character, block graphic, UDG, keyword or control
// with its parameter bytes), and the mark a control is shown by. Platform-free.
#pragma once
#include <cstdint>

constexpr uint8_t FIRST_CHARACTER = 0x20;
constexpr uint8_t FIRST_BLOCK_GRAPHIC = 0x80;
constexpr uint8_t FIRST_UDG = 0x90;
constexpr uint8_t FIRST_KEYWORD = 0xA5;

// The characters that differ from ASCII.
constexpr uint8_t UP_ARROW_CODE = 0x5E;
constexpr uint8_t POUND_CODE = 0x60;
constexpr uint8_t COPYRIGHT_CODE = 0x7F;

constexpr uint8_t INK_CONTROL = 0x10;  // INK, PAPER, FLASH, BRIGHT, INVERSE, OVER follow in order
constexpr uint8_t AT_CONTROL = 0x16;
constexpr uint8_t TAB_CONTROL = 0x17;
constexpr uint8_t ENTER = 0x0D;        // ends a program line, and a line of a stream
constexpr uint8_t NUMBER_MARK = 0x0E;  // in a program line, the five bytes of a number's hidden form follow

enum SpectrumCodeKind {
    CODE_CHARACTER,         // 32..127: ASCII but for ↑ (0x5E), £ (0x60) and © (0x7F)
    CODE_BLOCK_GRAPHIC,     // 0x80..0x8F: the quarters set in the low four bits
    CODE_UDG,               // 0x90..0xA4: UDGs A..U
    CODE_KEYWORD,           // 0xA5..0xFF
    CODE_CONTROL,           // 6..23 but 15: a control with a mark of its own, and its parameter bytes
    CODE_UNMARKED_CONTROL,  // 0..5, 15, 24..31: a code PRINT has no use for, shown as a bullet
};

constexpr SpectrumCodeKind spectrum_code_kind(uint8_t code)
{
    if (code >= FIRST_KEYWORD)
        return CODE_KEYWORD;
    if (code >= FIRST_UDG)
        return CODE_UDG;
    if (code >= FIRST_BLOCK_GRAPHIC)
        return CODE_BLOCK_GRAPHIC;
    if (code >= FIRST_CHARACTER)
        return CODE_CHARACTER;
    return code >= 6 && code <= TAB_CONTROL && code != 15 ? CODE_CONTROL : CODE_UNMARKED_CONTROL;
}

// The parameter bytes that follow `code`: one for INK..OVER, two for AT and TAB, none for any other.
constexpr int control_parameter_count(uint8_t code)
{
    if (code >= INK_CONTROL && code < AT_CONTROL)
        return 1;
    return code == AT_CONTROL || code == TAB_CONTROL ? 2 : 0;
}

// The letter of a UDG, 'A'..'U'.
constexpr char udg_letter(uint8_t code) { return char('A' + (code - FIRST_UDG)); }

// How a control's mark shows parameters beyond the bytes at hand: each as "?" ("at ?,?"),
// or only the first, the mark ending there as a name's text does ("at ?").
enum MissingParameters { SHOW_EACH_MISSING, END_AT_FIRST_MISSING };

constexpr int CONTROL_MARK_BUFFER = 12;  // "at 255,255" and its NUL
// The mark of control `code` (a CODE_CONTROL) with the `available` parameter bytes at
// `parameters`, NUL-terminated in `mark`: its mnemonic with the parameters it shows ("ent",
// "ink 2", "at 5,10", "tab 8": TAB's second byte is never shown).
const char* control_mark(uint8_t code, const uint8_t* parameters, int available, MissingParameters missing,
                         char (&mark)[CONTROL_MARK_BUFFER]);
