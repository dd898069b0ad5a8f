// Decimal and hexadecimal digits written into caller buffers, without printf.
#include "text/number_text.h"

int write_decimal(char* out, uint32_t value)
{
    char reversed[DECIMAL_DIGITS_MAX];
    int n = 0;
    do {
        reversed[n++] = char('0' + value % 10);
        value /= 10;
    } while (value);
    for (int i = 0; i < n; ++i)
        out[i] = reversed[n - 1 - i];
    return n;
}

const char* grouped_decimal(uint32_t value, char (&text)[GROUPED_DECIMAL_BUFFER])
{
    char digits[DECIMAL_DIGITS_MAX];
    const int n = write_decimal(digits, value);
    int at = 0;
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            text[at++] = ',';
        text[at++] = digits[i];
    }
    text[at] = '\0';
    return text;
}
