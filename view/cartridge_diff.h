// Two images of one cartridge compared: label, write protection, entries by
// name and content, and sectors by their sector number. Platform-free.
#pragma once
#include <cstdint>
#include <vector>
#include "image/catalogue.h"

enum EntryChange { ENTRY_REMOVED, ENTRY_ADDED, ENTRY_CHANGED };

struct EntryDifference {
    EntryChange change;
    int entry_a;  // catalogue index in the first image, -1 for an added entry
    int entry_b;  // in the second, -1 for a removed one
};

// Parts of a sector whose bytes differ.
constexpr uint8_t PART_HEADER = 1;      // header flag, number, cartridge name, header checksum
constexpr uint8_t PART_DESCRIPTOR = 2;  // record flag, number, length, file name, record checksum
constexpr uint8_t PART_DATA = 4;        // the 512 data bytes and their checksum

struct SectorDifference {
    int number;       // the sector number; -1 for a sector without a valid header, compared by position
    int position_a;   // -1 when the first image lacks it
    int position_b;
    uint8_t parts;    // PART_* bits, with both positions
    bool sound_a;     // the copy passes its checksums
    bool sound_b;
};

struct CartridgeDiff {
    bool label_differs;
    bool protection_differs;
    std::vector<EntryDifference> entries;  // removed and changed in the first image's order, then added
    std::vector<SectorDifference> sectors; // by number, then the unnumbered by position
};

// Entries pair by name and kind, in order where a name repeats; a pair
// differs when its bytes or where they stop differ. Sectors pair by the
// number of a valid header (the first position when one repeats).
CartridgeDiff diff_cartridges(const CartridgeImage& a, const Catalogue& catalogue_a, const CartridgeImage& b,
                              const Catalogue& catalogue_b);

// Whether they hold the same sectors alike (and the same write protection).
bool cartridges_alike(const CartridgeDiff& diff);
