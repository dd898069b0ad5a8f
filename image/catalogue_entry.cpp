// Damage mark, kind letter and the column orders of a catalogue entry.
#include "image/catalogue_entry.h"
#include <cstring>

char damage_mark(const CartridgeImage& image, const Catalogue& catalogue, int entry)
{
    return damaged(image, catalogue, entry) ? '*' : ' ';
}

char kind_letter(const CartridgeImage& image, const Catalogue& catalogue, int entry)
{
    return file_kind_is_file(image, catalogue, entry) ? 'F' : 'S';
}

int compare_catalogue_entries(const CartridgeImage& image, const Catalogue& catalogue, int a, int b,
                              CatalogueSort sort, bool descending)
{
    int order = 0;
    switch (sort) {
    case SORT_NAME: {
        int bytes = std::memcmp(entry_name(image, catalogue, a), entry_name(image, catalogue, b), SPECTRUM_NAME_LENGTH);
        order = (bytes > 0) - (bytes < 0);
        break;
    }
    case SORT_SIZE:
        order = catalogue.entries[a].file_size - catalogue.entries[b].file_size;
        break;
    case SORT_CATALOGUE:
        order = a - b;
        break;
    }
    return descending ? -order : order;
}
