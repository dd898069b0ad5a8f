// Typed names and numbers matched against the one catalogue.
#include "cli/entry_pick.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "cli/cartridge_input.h"
#include "cli/entry_output.h"
#include "image/catalogue_entry.h"
#include "text/utf8_name.h"

namespace {

// "#N", digits only; -1 when `text` is a name instead.
int typed_index(const char* text)
{
    if (text[0] != '#' || text[1] == '\0' || std::strspn(text + 1, "0123456789") != std::strlen(text + 1))
        return -1;
    return std::strlen(text + 1) > 3 ? CARTRIDGE_MAX_SECTORS + 1 : std::atoi(text + 1);
}

}  // namespace

bool entry_typed(const char* typed, int file)
{
    int index = typed_index(typed);
    return index >= 0 ? file + 1 == index : name_matches(entry_name(cartridge_image, catalogue, file), typed);
}

void report_no_entry(const char* path, const char* typed)
{
    if (typed_index(typed) >= 0)
        std::fprintf(stderr, "%s: no entry %s: the catalogue lists %d\n", path, typed, catalogue.file_count);
    else
        std::fprintf(stderr, "%s: no entry named \"%s\"\n", path, typed);
}

int pick_one_entry(const char* path, const char* typed)
{
    int picked = -1;
    for (int k = 0; k < catalogue.file_count; ++k) {
        if (!entry_typed(typed, k))
            continue;
        if (picked >= 0) {
            std::fprintf(stderr, "%s: \"%s\" names #%d and #%d: pick one by its number\n", path, typed, picked + 1,
                         k + 1);
            return -1;
        }
        picked = k;
    }
    if (picked < 0)
        report_no_entry(path, typed);
    return picked;
}
