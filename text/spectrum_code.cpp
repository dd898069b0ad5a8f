// The marks of control codes: two or three letters for each of 6..23, then the
// parameters it shows in decimal.
#include "text/spectrum_code.h"
#include "text/number_text.h"

namespace {

// Three letters for each control code 6..23; the slot of 15 is never used.
constexpr char CONTROL_MNEMONICS[] = "cmaedtlftrghdwnup delentnum   inkpapflsbrginvovrat tab";
static_assert(sizeof CONTROL_MNEMONICS - 1 == 3 * (TAB_CONTROL - 6 + 1));

struct MarkWriter {
    char* mark;
    int length;
};

void put(MarkWriter& w, char c) { w.mark[w.length++] = c; }

void put_parameter(MarkWriter& w, const uint8_t* parameters, int available, int i)
{
    if (i >= available) {
        put(w, '?');
        return;
    }
    char digits[DECIMAL_DIGITS_MAX];
    int n = write_decimal(digits, parameters[i]);
    for (int d = 0; d < n; ++d)
        put(w, digits[d]);
}

}  // namespace

const char* control_mark(uint8_t code, const uint8_t* parameters, int available, MissingParameters missing,
                         char (&mark)[CONTROL_MARK_BUFFER])
{
    MarkWriter w{mark, 0};
    const char* m = CONTROL_MNEMONICS + 3 * (code - 6);
    for (int i = 0; i < 3; ++i)
        if (m[i] != ' ')
            put(w, m[i]);
    if (control_parameter_count(code) > 0) {
        put(w, ' ');
        put_parameter(w, parameters, available, 0);
        bool ended = available < 1 && missing == END_AT_FIRST_MISSING;
        if (code == AT_CONTROL && !ended) {
            put(w, ',');
            put_parameter(w, parameters, available, 1);
        }
    }
    mark[w.length] = '\0';
    return mark;
}
