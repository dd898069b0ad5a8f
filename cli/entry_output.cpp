// Quoted names, and the entry labels and damage reasons of the state's cartridge.
#include "cli/entry_output.h"
#include "image/catalogue_entry.h"
#include "image/damage.h"
#include "io/console.h"
#include "text/verdict_text.h"
#include "text/damage_text.h"

const char* quoted_name(const uint8_t* name, char (&text)[QUOTED_NAME_BUFFER])
{
    char utf8[NAME_UTF8_BUFFER];
    std::snprintf(text, sizeof text, "\"%s\"", format_spectrum_name_utf8(name, utf8));
    return text;
}

const char* entry_label(const CliState& state, int entry, char (&text)[ENTRY_LABEL_BUFFER])
{
    char name[QUOTED_NAME_BUFFER];
    std::snprintf(text, sizeof text, "#%d %s", entry + 1,
                  quoted_name(entry_name(state.image, state.catalogue, entry), name));
    return text;
}

void put_quoted_name(FILE* out, const uint8_t* name)
{
    char text[QUOTED_NAME_BUFFER];
    put_text(out, quoted_name(name, text));
}

void put_entry_label(FILE* out, const CliState& state, int entry)
{
    char text[ENTRY_LABEL_BUFFER];
    put_text(out, entry_label(state, entry, text));
}

void put_damage_reasons(FILE* out, CliState& state, int entry)
{
    const DamageReasons& reasons = state.damage_reasons;
    find_damage_reasons(state.image, state.catalogue, entry, state.damage_reasons);
    for (int i = 0; i < reasons.count; ++i) {
        char text[DAMAGE_TEXT_BUFFER];
        print_text(out, "%s%s", i ? "; " : "", damage_reason_text(reasons.reasons[i], text));
    }
}

void put_format_marks(FILE* out, int marks) { put_text(out, format_marks_text(marks).c_str()); }

void put_repeated_numbers(FILE* out, int repeated) { put_text(out, repeated_numbers_text(repeated).c_str()); }
