// Changes to what a cartridge holds besides adding: deleting and renaming an
// entry, relabelling the cartridge, and finding an entry by name. Platform-free.
#pragma once
#include <cstdint>
#include "image/cartridge_image.h"
#include "image/catalogue.h"
#include "image/catalogue_entry.h"

enum EditVerdict {
    EDIT_DONE,
    EDIT_NO_SUCH_ENTRY,    // the entry is not in the catalogue
    EDIT_NO_VALID_HEADER,  // relabel: no sector to carry the name
    EDIT_WRITE_PROTECTED,  // forcing overrides
    EDIT_NAME_TAKEN,       // rename: another entry has the name
};

struct EditResult {
    EditVerdict verdict;
    int other;            // NAME_TAKEN: the catalogue entry that has the name
    int sectors_changed;  // DONE
};

// The first catalogue entry but `except` whose file_name is these 10 bytes, or -1.
int entry_named(const CartridgeImage& image, const Catalogue& catalogue, const uint8_t* name, int except = -1);

// A write-protected cartridge refuses every change, as a drive does, unless forced.
inline bool refused_for_protection(const CartridgeImage& image, bool force)
{
    return write_protect(image) != 0 && !force;
}

// Makes every sector of the entry's chain a free sector as FORMAT leaves it
// (clear_record); headers untouched, so a sector with an invalid header stays
// bad. Returns the sectors written. No checks: the edits below make them.
int clear_entry_records(CartridgeImage& image, const Catalogue& catalogue, int entry);

// Each refuses a write-protected cartridge unless `force`; the catalogue is
// the image's own and is stale after a change.
EditResult delete_entry(CartridgeImage& image, const Catalogue& catalogue, int entry, bool force);

// Every sector of the chain gets `name` (10 bytes). A record checksum that
// was right is made right; a wrong one stays wrong by the same amount, and
// 255, which never matches, stays 255: damage is neither hidden nor made.
EditResult rename_entry(CartridgeImage& image, const Catalogue& catalogue, int entry, const uint8_t* name,
                        bool force);

// Every sector whose header is valid gets `name` (10 bytes) and a right
// header checksum; invalid headers are left as they are.
EditResult relabel_cartridge(CartridgeImage& image, const uint8_t* name, bool force);
