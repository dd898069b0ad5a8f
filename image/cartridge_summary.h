// A cartridge in a few numbers: sectors in use, free and bad, FORMAT marks,
// damaged entries, repeated sector numbers, and whether it is sound. Platform-free.
#pragma once
#include "image/cartridge_image.h"
#include "image/catalogue.h"

struct CartridgeSummary {
    bool named;            // some sector has a valid header
    int sectors_in_use;    // in a chain and not bad
    int sectors_free;
    int sectors_bad;       // every sector when none is named; not the FORMAT marks
    int format_marks;      // sectors FORMAT left: bad by their checksum, yet no damage
    int damaged_entries;   // entries with the damage mark
    int repeated_numbers;  // sector numbers two positions or more carry (repeated_numbers.h)
};

// From the catalogue that build_catalogue_tables made for `image`.
CartridgeSummary summarise_cartridge(const CartridgeImage& image, const Catalogue& catalogue);

// Sound: named, no bad sector, no damaged entry and no repeated number. A bad
// sector counts even when it is in no entry, and a repeated number even when
// both copies make whole entries: it is damage on the cartridge all the same.
inline bool cartridge_sound(const CartridgeSummary& s)
{
    return s.named && s.sectors_bad == 0 && s.damaged_entries == 0 && s.repeated_numbers == 0;
}
