// Spectrum text built code by code with the ROM's keyword spacing, and its
// two written forms: readable UTF-8 and the text-BASIC tools' escapes.
#include "view/spectrum_text.h"
#include <algorithm>
#include "text/spectrum_keywords.h"

namespace {

constexpr uint8_t QUOTE = 0x22;

// The Unicode quadrants of block graphics 0x80..0x8F: bit 0 top right, bit 1
// top left, bit 2 bottom right, bit 3 bottom left.
constexpr const char* QUADRANTS[16] = {
    " ", "▝", "▘", "▀", "▗", "▐", "▚", "▜", "▖", "▞", "▌", "▛", "▄", "▟", "▙", "█",
};

// The two-character drawings of the text-BASIC tools: the left column then
// the right, each ' ' empty, '\'' top, '.' bottom, ':' both.
char quadrant_column(bool top, bool bottom) { return top ? (bottom ? ':' : '\'') : (bottom ? '.' : ' '); }

}  // namespace

size_t control_mark(const SpectrumText& text, size_t at, std::string& mark)
{
    const uint8_t code = uint8_t(text[at]);
    const int available = int(text.size() - at - 1);
    char m[CONTROL_MARK_BUFFER];
    mark = control_mark(code, reinterpret_cast<const uint8_t*>(text.data() + at + 1), available, SHOW_EACH_MISSING, m);
    return size_t(1 + std::min(control_parameter_count(code), available));
}

void append_spectrum_code(SpectrumText& text, uint8_t code, bool& needs_space)
{
    if (spectrum_code_kind(code) == CODE_KEYWORD) {
        text += spelled_keyword(code, needs_space);
        return;
    }
    text += char(code);
    needs_space = needs_space_after(code, needs_space);
}

SpectrumText spectrum_text_of(const uint8_t* bytes, int count)
{
    SpectrumText text;
    bool needs_space = false;
    for (int i = 0; i < count; ++i) {
        append_spectrum_code(text, bytes[i], needs_space);
        for (int p = control_parameter_count(bytes[i]); p > 0 && i + 1 < count; --p)
            text += char(bytes[++i]);
    }
    return text;
}

SpectrumText quoted_string(const SpectrumText& text)
{
    SpectrumText quoted = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t code = uint8_t(text[i]);
        quoted += char(code);
        if (code == QUOTE)
            quoted += char(QUOTE);
        for (int p = control_parameter_count(code); p > 0 && i + 1 < text.size(); --p)
            quoted += text[++i];
    }
    return quoted + "\"";
}

std::string readable_text(const SpectrumText& text)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const uint8_t code = uint8_t(text[i]);
        switch (spectrum_code_kind(code)) {
        case CODE_CHARACTER:
            if (code == UP_ARROW_CODE)
                out += "↑";
            else if (code == POUND_CODE)
                out += "£";
            else if (code == COPYRIGHT_CODE)
                out += "©";
            else
                out += char(code);
            break;
        case CODE_BLOCK_GRAPHIC:
            out += QUADRANTS[code - FIRST_BLOCK_GRAPHIC];
            break;
        case CODE_UDG:
            out += std::string("«udg") + udg_letter(code) + "»";
            break;
        case CODE_KEYWORD:
            out += keyword_text(code);
            break;
        case CODE_CONTROL: {
            std::string mark;
            i += control_mark(text, i, mark);
            out += "«" + mark + "»";
            continue;
        }
        case CODE_UNMARKED_CONTROL:
            out += "•";
            break;
        }
        ++i;
    }
    return out;
}

std::string escaped_text(const SpectrumText& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t code = uint8_t(text[i]);
        switch (spectrum_code_kind(code)) {
        case CODE_CHARACTER:
            if (code == '\\')
                out += "\\\\";
            else if (code == POUND_CODE)
                out += '`';
            else if (code == COPYRIGHT_CODE)
                out += "\\*";
            else
                out += char(code);
            break;
        case CODE_BLOCK_GRAPHIC:
            out += '\\';
            out += quadrant_column(code & 2, code & 8);
            out += quadrant_column(code & 1, code & 4);
            break;
        case CODE_UDG:
            out += '\\';
            out += char(udg_letter(code) - 'A' + 'a');
            break;
        case CODE_KEYWORD:
            out += keyword_text(code);
            break;
        case CODE_CONTROL:
        case CODE_UNMARKED_CONTROL: {
            // A control code and each of its parameter bytes as zmakebas reads them back.
            const size_t end = i + 1 + size_t(control_parameter_count(code));
            for (; i < end && i < text.size(); ++i)
                out += "\\{" + std::to_string(uint8_t(text[i])) + "}";
            --i;
            break;
        }
        }
    }
    return out;
}
