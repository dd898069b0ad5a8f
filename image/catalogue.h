// The catalogue rebuilt from a CartridgeImage: sector statuses, each file's
// chain in record order, sizes and owners. Platform-free; the window steps
// around these passes live in ui/main.
#pragma once
#include <cstdint>
#include "image/cartridge_image.h"
#include "image/sector_status.h"


constexpr int CHAIN_TABLE_SIZE = 512;

struct CatalogueEntry {
    int chain_offset;   // offset of the run's count byte in chain_table, 0..507
    int32_t file_size;  // 0..130048
};

struct Catalogue {
    uint8_t sector_status[CARTRIDGE_MAX_SECTORS];
    uint8_t sector_owner[CARTRIDGE_MAX_SECTORS];  // 1-based catalogue index, 0 for none
    uint8_t chain_table[CHAIN_TABLE_SIZE];        // runs: count, then sector indices in record order
    int file_count;
    CatalogueEntry entries[CARTRIDGE_MAX_SECTORS];
    int name_sector;  // first sector with a valid header, -1 when none has one
};

// The one rule for a sector the classification does not call bad: a valid
// header and record descriptor, and either a free record or a valid
// record_length and data checksum. Merging dumps picks copies by it too.
bool sector_sound(const uint8_t* sector);

// Passes 1 to 3: replaces the whole result for `image`. Returns false when no
// sector has a valid header (then every sector is bad and taken, no files).
bool build_catalogue_tables(const CartridgeImage& image, Catalogue& catalogue);

// Passes 1 and 2 alone, for the chain pass and for a test's own chain pass:
// name_sector, every status (free sectors and the FORMAT mark taken and
// unowned), no files.
// Returns the sectors left for the chain pass, or -1 when no sector has a
// valid header (then every sector is bad, taken and unowned).
int classify_catalogue_sectors(const CartridgeImage& image, Catalogue& catalogue);

inline int chain_length(const Catalogue& c, int entry) { return c.chain_table[c.entries[entry].chain_offset]; }
// Sector index of the file's record at chain position `position` (0 = first record).
inline int chain_sector(const Catalogue& c, int entry, int position)
{
    return c.chain_table[c.entries[entry].chain_offset + 1 + position];
}
inline int first_sector(const Catalogue& c, int entry) { return chain_sector(c, entry, 0); }
inline int last_sector(const Catalogue& c, int entry) { return chain_sector(c, entry, chain_length(c, entry) - 1); }
// True for a file, false for a stream.
inline bool file_kind_is_file(const CartridgeImage& image, const Catalogue& c, int entry)
{
    return is_file_kind(sector_at(image, first_sector(c, entry)));
}
bool damaged(const CartridgeImage& image, const Catalogue& c, int entry);
