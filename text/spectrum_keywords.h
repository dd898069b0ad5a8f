// The Spectrum's keyword tokens 0xA5..0xFF, looked up by code or by word, and the rule
// by which PRINT and LIST space them and every other code. Platform-free.
#pragma once
#include <cstdint>
#include <string_view>
#include "text/spectrum_code.h"

// The keyword's text, with its trailing space if it has one ("PRINT ", "RND", "OPEN #").
const char* keyword_text(uint8_t code);

// The keyword alone, without spaces ("PRINT", "GO TO", "OPEN #").
std::string_view keyword_word(uint8_t code);

// The code of a keyword written as keyword_word gives it, in capitals; -1 for no keyword.
int keyword_code(std::string_view word);

// The ROM prints a space before a keyword when the text so far ends in
// something that needs one (needs_space) and the keyword is a command or a
// word operator: never before the functions below 0xC5 nor before <=, >=, <>.
bool keyword_spaced_before(uint8_t code);

// The keyword as PRINT sends it after text whose need of a space is `needs_space`:
// with the space before it when the rule asks for one. Leaves needs_space as the
// keyword's last character does.
const char* spelled_keyword(uint8_t code, bool& needs_space);

// needs_space after a keyword: true when its text ends in a character other than a space.
bool needs_space_after_keyword(uint8_t code);

// needs_space after printing any code below FIRST_KEYWORD (a control code
// counts with its parameters; only the code itself decides), as the ROM's
// print routine leaves its "no leading space" flag.
bool needs_space_after(uint8_t code, bool needs_space);
