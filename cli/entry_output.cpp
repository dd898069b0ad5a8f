// Quoted names, entry labels and damage reasons of the one cartridge.
#include "cli/entry_output.h"
#include "cli/cartridge_input.h"
#include "image/catalogue_entry.h"
#include "image/damage.h"
#include "text/damage_text.h"
#include "text/utf8_name.h"

namespace {
// One for the program: a damaged entry may give hundreds of reasons.
DamageReasons damage_reasons;
}

void put_quoted_name(FILE* out, const uint8_t* name)
{
    char utf8[NAME_UTF8_BUFFER];
    std::fprintf(out, "\"%s\"", format_spectrum_name_utf8(name, utf8));
}

void put_entry_label(FILE* out, int file)
{
    std::fprintf(out, "#%d ", file + 1);
    put_quoted_name(out, entry_name(cartridge_image, catalogue, file));
}

void put_damage_reasons(FILE* out, int file)
{
    find_damage_reasons(cartridge_image, catalogue, file, damage_reasons);
    for (int i = 0; i < damage_reasons.count; ++i) {
        char text[DAMAGE_TEXT_BUFFER];
        std::fprintf(out, "%s%s", i ? "; " : "", damage_reason_text(damage_reasons.reasons[i], text));
    }
}
