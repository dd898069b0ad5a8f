// Windows-1252 display text to UTF-8, and matching typed names.
#include "text/utf8_name.h"
#include <cstring>

namespace {

struct Utf8Character {
    uint8_t code;  // in Windows-1252
    const char* utf8;
};

constexpr Utf8Character SPECIAL_CHARACTERS[] = {
    {0xA3, "\xC2\xA3"},      // £
    {0xA9, "\xC2\xA9"},      // ©
    {0x95, "\xE2\x80\xA2"},  // •
    {0xAB, "\xC2\xAB"},      // «
    {0xBB, "\xC2\xBB"},      // »
};
constexpr const char REPLACEMENT_CHARACTER[] = "\xEF\xBF\xBD";

const char* utf8_of(uint8_t code)
{
    for (const Utf8Character& c : SPECIAL_CHARACTERS)
        if (c.code == code)
            return c.utf8;
    return REPLACEMENT_CHARACTER;
}

}  // namespace

const char* display_text_to_utf8(const char* text, char* out, int out_size)
{
    int n = 0;
    for (const char* p = text; *p; ++p) {
        uint8_t code = uint8_t(*p);
        const char* bytes = code < 0x80 ? p : utf8_of(code);
        int count = code < 0x80 ? 1 : int(std::strlen(bytes));
        if (n + count >= out_size)
            break;
        std::memcpy(out + n, bytes, size_t(count));
        n += count;
    }
    out[n] = '\0';
    return out;
}

const char* format_spectrum_name_utf8(const uint8_t* name, char (&utf8)[NAME_UTF8_BUFFER])
{
    char text[NAME_TEXT_BUFFER];
    return display_text_to_utf8(format_spectrum_name(name, text), utf8);
}

bool name_matches(const uint8_t* name, const char* typed)
{
    char utf8[NAME_UTF8_BUFFER];
    format_spectrum_name_utf8(name, utf8);
    size_t length = length_without_trailing_spaces(utf8);
    return length == length_without_trailing_spaces(typed) && std::memcmp(utf8, typed, length) == 0;
}
