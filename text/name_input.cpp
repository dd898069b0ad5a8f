// UTF-8 decoding and the table of characters a Spectrum name can hold.
#include "text/name_input.h"
#include "text/spectrum_code.h"

namespace {

struct NameCharacter {
    uint32_t code_point;
    uint8_t code;
};

// The characters outside printable ASCII that the Spectrum's set places
// where ASCII has the backtick and DEL.
constexpr NameCharacter SPECTRUM_ONLY_CHARACTERS[] = {
    {0x00A3, POUND_CODE},      // £
    {0x00A9, COPYRIGHT_CODE},  // ©
};

constexpr uint32_t BACKTICK = 0x60;

// -1 when `c` has no place in a name.
int spectrum_code(uint32_t c)
{
    if (c >= 32 && c <= 126)
        return c == BACKTICK ? -1 : int(c);
    for (const NameCharacter& n : SPECTRUM_ONLY_CHARACTERS)
        if (n.code_point == c)
            return n.code;
    return -1;
}

// Decodes one character at `p`; returns its byte count, or 0 when the bytes
// are not well-formed UTF-8 (overlong forms, surrogates and values beyond
// U+10FFFF included). A NUL ends the string, so a cut sequence fails.
int decode_utf8(const unsigned char* p, uint32_t& c)
{
    if (p[0] < 0x80) {
        c = p[0];
        return 1;
    }
    int length;
    uint32_t lowest;
    if ((p[0] & 0xE0) == 0xC0) {
        length = 2, lowest = 0x80, c = p[0] & 0x1F;
    } else if ((p[0] & 0xF0) == 0xE0) {
        length = 3, lowest = 0x800, c = p[0] & 0x0F;
    } else if ((p[0] & 0xF8) == 0xF0) {
        length = 4, lowest = 0x10000, c = p[0] & 0x07;
    } else {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        c = c << 6 | (p[i] & 0x3F);
    }
    if (c < lowest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return length;
}

}  // namespace

NameInput name_from_text(const char* text, uint8_t (&name)[SPECTRUM_NAME_LENGTH])
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    uint8_t codes[SPECTRUM_NAME_LENGTH];
    int characters = 0;
    bool blank = true;
    int offset = 0;
    while (p[offset]) {
        uint32_t c;
        int length = decode_utf8(p + offset, c);
        if (length == 0)
            return {NAME_INPUT_NOT_UTF8, characters, offset + 1, 0};
        int code = spectrum_code(c);
        if (code < 0)
            return {NAME_INPUT_BAD_CHARACTER, characters, characters + 1, c};
        if (characters < SPECTRUM_NAME_LENGTH)
            codes[characters] = uint8_t(code);
        blank = blank && code == ' ';
        ++characters;
        offset += length;
    }
    // A name of spaces reads back as nothing at all, like an empty one.
    if (blank)
        return {NAME_INPUT_EMPTY, characters, 0, 0};
    if (characters > SPECTRUM_NAME_LENGTH)
        return {NAME_INPUT_TOO_LONG, characters, 0, 0};
    for (int i = 0; i < SPECTRUM_NAME_LENGTH; ++i)
        name[i] = i < characters ? codes[i] : uint8_t(' ');
    return {NAME_INPUT_OK, characters, 0, 0};
}
