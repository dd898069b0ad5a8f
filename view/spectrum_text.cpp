// Spectrum text built code by code with the ROM's keyword spacing, and its
// two written forms: readable UTF-8 and the text-BASIC tools' escapes.
#include "view/spectrum_text.h"
#include "text/spectrum_keywords.h"

namespace {

constexpr uint8_t FIRST_BLOCK_GRAPHIC = 0x80;
constexpr uint8_t FIRST_UDG = 0x90;
constexpr uint8_t UP_ARROW = 0x5E;
constexpr uint8_t POUND = 0x60;
constexpr uint8_t COPYRIGHT = 0x7F;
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

// INK..OVER take one parameter, AT and TAB two.
int control_parameter_count(uint8_t code)
{
    if (code >= INK_CONTROL && code < AT_CONTROL)
        return 1;
    return code == AT_CONTROL || code == TAB_CONTROL ? 2 : 0;
}

bool has_control_mark(uint8_t code) { return code >= 6 && code != 15 && code <= TAB_CONTROL; }

size_t control_mark(const SpectrumText& text, size_t at, std::string& mark)
{
    const uint8_t code = uint8_t(text[at]);
    const size_t available = text.size() - at - 1;
    auto parameter = [&](size_t i) { return i < available ? std::to_string(uint8_t(text[at + 1 + i])) : "?"; };
    char mnemonic[CONTROL_MNEMONIC_BUFFER];
    mark = control_mnemonic(code, mnemonic);
    const size_t parameters = size_t(control_parameter_count(code));
    if (parameters > 0)
        mark += " " + parameter(0);
    if (code == AT_CONTROL)
        mark += "," + parameter(1);
    return 1 + (parameters < available ? parameters : available);
}

void append_spectrum_code(SpectrumText& text, uint8_t code, bool& needs_space)
{
    if (code >= FIRST_KEYWORD) {
        if (keyword_spaced_before(code) && needs_space)
            text += ' ';
        text += keyword_text(code);
        needs_space = needs_space_after_keyword(code);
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
        uint8_t code = uint8_t(text[i]);
        if (code == UP_ARROW)
            out += "↑";
        else if (code == POUND)
            out += "£";
        else if (code == COPYRIGHT)
            out += "©";
        else if (code >= 32 && code < COPYRIGHT)
            out += char(code);
        else if (code >= FIRST_BLOCK_GRAPHIC && code < FIRST_UDG)
            out += QUADRANTS[code - FIRST_BLOCK_GRAPHIC];
        else if (code >= FIRST_UDG && code < FIRST_KEYWORD)
            out += std::string("«udg") + char('A' + code - FIRST_UDG) + "»";
        else if (code >= FIRST_KEYWORD)
            out += keyword_text(code);
        else if (has_control_mark(code)) {
            std::string mark;
            i += control_mark(text, i, mark);
            out += "«" + mark + "»";
            continue;
        } else
            out += "•";
        ++i;
    }
    return out;
}

std::string escaped_text(const SpectrumText& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint8_t code = uint8_t(text[i]);
        if (code == '\\')
            out += "\\\\";
        else if (code == POUND)
            out += '`';
        else if (code == COPYRIGHT)
            out += "\\*";
        else if (code >= 32 && code < COPYRIGHT)
            out += char(code);
        else if (code >= FIRST_BLOCK_GRAPHIC && code < FIRST_UDG) {
            out += '\\';
            out += quadrant_column(code & 2, code & 8);
            out += quadrant_column(code & 1, code & 4);
        } else if (code >= FIRST_UDG && code < FIRST_KEYWORD) {
            out += '\\';
            out += char('a' + code - FIRST_UDG);
        } else if (code >= FIRST_KEYWORD)
            out += keyword_text(code);
        else {
            // A control code and each of its parameter bytes as zmakebas reads them back.
            size_t end = i + 1 + size_t(control_parameter_count(code));
            for (; i < end && i < text.size(); ++i)
                out += "\\{" + std::to_string(uint8_t(text[i])) + "}";
            --i;
        }
    }
    return out;
}
