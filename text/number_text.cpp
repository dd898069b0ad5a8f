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
