// Windows-1252 bytes to UTF-8; see windows_1252_text.h.
#include "text/windows_1252_text.h"

namespace {

// 0x80 to 0x9F, where Windows-1252 differs from ISO 8859-1 (0xFFFD: unassigned).
constexpr uint16_t CODES_80_TO_9F[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,  // 0x88
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,  // 0x98
};

uint16_t code_point(uint8_t code)
{
    if (code < 0x20 || code == 0x7F)
        return ' ';
    if (code >= 0x80 && code < 0xA0)
        return CODES_80_TO_9F[code - 0x80];
    return code;
}

// `c` in UTF-8 into `utf8`; returns its byte count.
int encoded(uint16_t c, char (&utf8)[3])
{
    if (c < 0x80) {
        utf8[0] = char(c);
        return 1;
    }
    if (c < 0x800) {
        utf8[0] = char(0xC0 | c >> 6);
        utf8[1] = char(0x80 | (c & 0x3F));
        return 2;
    }
    utf8[0] = char(0xE0 | c >> 12);
    utf8[1] = char(0x80 | (c >> 6 & 0x3F));
    utf8[2] = char(0x80 | (c & 0x3F));
    return 3;
}

}  // namespace

const char* windows_1252_to_utf8(const uint8_t* bytes, int count, char* out, int out_size)
{
    int n = 0;
    for (int i = 0; i < count; ++i) {
        char utf8[3];
        const int length = encoded(code_point(bytes[i]), utf8);
        if (n + length >= out_size)
            break;
        for (int k = 0; k < length; ++k)
            out[n++] = utf8[k];
    }
    out[n] = '\0';
    return out;
}
