// The keyword table (text/spectrum_keywords.inc) and the ROM's spacing of keywords: a space
// is printed before a command when the flag says the text does not already end in one.
#include "text/spectrum_keywords.h"

namespace {

struct Keyword {
    uint8_t code;
    const char* listed;  // with a leading space when one goes before it
};

constexpr Keyword KEYWORDS[] = {
#include "text/spectrum_keywords.inc"
};

constexpr bool in_code_order()
{
    for (int i = 0; i < int(sizeof KEYWORDS / sizeof KEYWORDS[0]); ++i)
        if (KEYWORDS[i].code != FIRST_KEYWORD + i)
            return false;
    return true;
}
static_assert(sizeof KEYWORDS / sizeof KEYWORDS[0] == 0x100 - FIRST_KEYWORD && in_code_order());

const char* listed(uint8_t code) { return KEYWORDS[code - FIRST_KEYWORD].listed; }

enum SpaceEffect { SPACE_CLEARED, SPACE_SET, SPACE_UNCHANGED };

// needs_space after each control code 6..23: the ROM prints '?' for 7, 10,
// 11, 12 and 14, spaces for the comma, cursor right and TAB, nothing for
// the rest.
constexpr SpaceEffect CONTROL_SPACE_EFFECT[18] = {
    SPACE_CLEARED,    // 6 PRINT comma
    SPACE_SET,        // 7 EDIT
    SPACE_UNCHANGED,  // 8 cursor left
    SPACE_CLEARED,    // 9 cursor right
    SPACE_SET,        // 10 cursor down
    SPACE_SET,        // 11 cursor up
    SPACE_SET,        // 12 DELETE
    SPACE_UNCHANGED,  // 13 ENTER
    SPACE_SET,        // 14 number marker
    SPACE_SET,        // 15 (none)
    SPACE_UNCHANGED,  // 16 INK
    SPACE_UNCHANGED,  // 17 PAPER
    SPACE_UNCHANGED,  // 18 FLASH
    SPACE_UNCHANGED,  // 19 BRIGHT
    SPACE_UNCHANGED,  // 20 INVERSE
    SPACE_UNCHANGED,  // 21 OVER
    SPACE_UNCHANGED,  // 22 AT
    SPACE_CLEARED,    // 23 TAB
};

}  // namespace

bool keyword_spaced_before(uint8_t code) { return listed(code)[0] == ' '; }

const char* keyword_text(uint8_t code) { return listed(code) + (keyword_spaced_before(code) ? 1 : 0); }

std::string_view keyword_word(uint8_t code)
{
    std::string_view word = keyword_text(code);
    if (word.back() == ' ')
        word.remove_suffix(1);
    return word;
}

int keyword_code(std::string_view word)
{
    for (int code = FIRST_KEYWORD; code <= 0xFF; ++code)
        if (keyword_word(uint8_t(code)) == word)
            return code;
    return -1;
}

const char* spelled_keyword(uint8_t code, bool& needs_space)
{
    const char* text = keyword_spaced_before(code) && needs_space ? listed(code) : keyword_text(code);
    needs_space = needs_space_after_keyword(code);
    return text;
}

bool needs_space_after_keyword(uint8_t code) { return std::string_view(keyword_text(code)).back() != ' '; }

bool needs_space_after(uint8_t code, bool needs_space)
{
    if (code >= 6 && code <= TAB_CONTROL) {
        SpaceEffect effect = CONTROL_SPACE_EFFECT[code - 6];
        return effect == SPACE_UNCHANGED ? needs_space : effect == SPACE_SET;
    }
    if (spectrum_code_kind(code) == CODE_BLOCK_GRAPHIC)  // printed without touching the flag
        return needs_space;
    return code != ' ';
}
