// Quoted names, entry labels and damage reasons of the one cartridge.
#include "cli/entry_output.h"
#include "cli/cartridge_input.h"
#include "image/catalogue_entry.h"
#include "image/damage.h"
#include "text/damage_text.h"

namespace {
// One for the program: a damaged entry may give hundreds of reasons.
DamageReasons damage_reasons;
}

const char* quoted_name(const uint8_t* name, char (&text)[QUOTED_NAME_BUFFER])
{
    char utf8[NAME_UTF8_BUFFER];
    std::snprintf(text, sizeof text, "\"%s\"", format_spectrum_name_utf8(name, utf8));
    return text;
}

const char* entry_label(int file, char (&text)[ENTRY_LABEL_BUFFER])
{
    char name[QUOTED_NAME_BUFFER];
    std::snprintf(text, sizeof text, "#%d %s", file + 1,
                  quoted_name(entry_name(cartridge_image, catalogue, file), name));
    return text;
}

void put_quoted_name(FILE* out, const uint8_t* name)
{
    char text[QUOTED_NAME_BUFFER];
    std::fputs(quoted_name(name, text), out);
}

void put_entry_label(FILE* out, int file)
{
    char text[ENTRY_LABEL_BUFFER];
    std::fputs(entry_label(file, text), out);
}

void put_damage_reasons(FILE* out, int file)
{
    find_damage_reasons(cartridge_image, catalogue, file, damage_reasons);
    for (int i = 0; i < damage_reasons.count; ++i) {
        char text[DAMAGE_TEXT_BUFFER];
        std::fprintf(out, "%s%s", i ? "; " : "", damage_reason_text(damage_reasons.reasons[i], text));
    }
}

void put_format_marks(FILE* out, int marks)
{
    if (marks > 0)
        std::fprintf(out, ", %d FORMAT mark%s", marks, marks == 1 ? "" : "s");
}
