// What both front ends show of one catalogue entry: its name, damage mark and
// kind letter, and the orders of the Name and Size columns. Platform-free.
#pragma once
#include <cstdint>
#include "image/cartridge_image.h"
#include "image/catalogue.h"

// The 10-byte file_name of the entry's first record.
inline const uint8_t* entry_name(const CartridgeImage& image, const Catalogue& catalogue, int entry)
{
    return file_name(sector_at(image, first_sector(catalogue, entry)));
}

// '*' for a damaged file, ' ' otherwise.
char damage_mark(const CartridgeImage& image, const Catalogue& catalogue, int entry);
// 'F' for a file, 'S' for a stream.
char kind_letter(const CartridgeImage& image, const Catalogue& catalogue, int entry);

enum CatalogueSort { SORT_CATALOGUE, SORT_NAME, SORT_SIZE };

// Negative when file a comes first. Names compare as raw Spectrum codes (all
// ten bytes, unsigned), sizes as numbers, catalogue order by index.
int compare_catalogue_entries(const CartridgeImage& image, const Catalogue& catalogue, int a, int b,
                              CatalogueSort sort, bool descending);
