// The Spectrum name formatter: a 10-byte name as one line of Windows-1252 text; what each
// code is, the keywords with their spacing and the controls' marks come from text/spectrum_code.h
// and text/spectrum_keywords.h.
#include "text/spectrum_name.h"
#include <cstring>
#include "image/cartridge_image.h"
#include "text/spectrum_keywords.h"

namespace {

constexpr char BULLET = char(0x95);
constexpr char OPEN_MNEMONIC = char(0xAB);
constexpr char CLOSE_MNEMONIC = char(0xBB);
constexpr char POUND = char(0xA3);
constexpr char COPYRIGHT = char(0xA9);

struct TextWriter {
    char* text;
    int length;
};

void put(TextWriter& w, char c)
{
    if (w.length < NAME_TEXT_MAX)
        w.text[w.length++] = c;
}

void put(TextWriter& w, const char* s)
{
    while (*s)
        put(w, *s++);
}

void put_mark(TextWriter& w, const char* mark)
{
    put(w, OPEN_MNEMONIC);
    put(w, mark);
    put(w, CLOSE_MNEMONIC);
}

}  // namespace

const char* format_spectrum_name(const uint8_t* name, char (&text)[NAME_TEXT_BUFFER])
{
    TextWriter w{text, 0};
    bool needs_space = false;
    // A control whose parameters lie beyond the name ends the text: its mark shows the first missing one as '?'.
    for (int pos = 0; pos < SPECTRUM_NAME_LENGTH; ++pos) {
        const uint8_t code = name[pos];
        switch (spectrum_code_kind(code)) {
        case CODE_CHARACTER:
            put(w, code == POUND_CODE ? POUND : code == COPYRIGHT_CODE ? COPYRIGHT : char(code));
            break;
        case CODE_BLOCK_GRAPHIC:
            put_mark(w, "grBox");
            break;
        case CODE_UDG: {
            const char udg[] = {'u', 'd', 'g', udg_letter(code), '\0'};
            put_mark(w, udg);
            break;
        }
        case CODE_KEYWORD:
            put(w, spelled_keyword(code, needs_space));
            continue;
        case CODE_CONTROL: {
            char mark[CONTROL_MARK_BUFFER];
            put_mark(w, control_mark(code, name + pos + 1, SPECTRUM_NAME_LENGTH - pos - 1, END_AT_FIRST_MISSING, mark));
            pos += control_parameter_count(code);
            break;
        }
        case CODE_UNMARKED_CONTROL:
            put(w, BULLET);
            break;
        }
        needs_space = needs_space_after(code, needs_space);
    }
    text[w.length] = '\0';
    return text;
}

size_t length_without_trailing_spaces(const char* text)
{
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ')
        --n;
    return n;
}

const char* format_spectrum_name_trimmed(const uint8_t* name, char (&text)[NAME_TEXT_BUFFER])
{
    format_spectrum_name(name, text);
    text[length_without_trailing_spaces(text)] = '\0';
    return text;
}
