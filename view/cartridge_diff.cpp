// Pairing entries and sectors of two images and naming what differs.
#include "view/cartridge_diff.h"
#include <cstring>
#include "image/catalogue_entry.h"
#include "view/entry_bytes.h"

namespace {

constexpr int SECTOR_NUMBERS = 256;

bool same_key(const CartridgeImage& a, const Catalogue& ca, int i, const CartridgeImage& b, const Catalogue& cb, int j)
{
    return std::memcmp(entry_name(a, ca, i), entry_name(b, cb, j), SPECTRUM_NAME_LENGTH) == 0 &&
           file_kind_is_file(a, ca, i) == file_kind_is_file(b, cb, j);
}

bool same_content(const CartridgeImage& a, const Catalogue& ca, int i, const CartridgeImage& b, const Catalogue& cb,
                  int j)
{
    EntryBytes x, y;
    read_entry_bytes(a, ca, i, x);
    read_entry_bytes(b, cb, j, y);
    return x.bytes == y.bytes && x.stop == y.stop;
}

// By number: the first position whose valid header carries it, or -1.
void positions_by_number(const CartridgeImage& image, int (&position)[SECTOR_NUMBERS])
{
    for (int& p : position)
        p = -1;
    for (int i = 0; i < image.sector_count; ++i) {
        const uint8_t* s = sector_at(image, i);
        if (header_valid(s) && position[sector_number(s)] < 0)
            position[sector_number(s)] = i;
    }
}

uint8_t differing_parts(const uint8_t* x, const uint8_t* y)
{
    uint8_t parts = 0;
    if (std::memcmp(x, y, RECORD_FLAG) != 0)
        parts |= PART_HEADER;
    if (std::memcmp(x + RECORD_FLAG, y + RECORD_FLAG, DATA - RECORD_FLAG) != 0)
        parts |= PART_DESCRIPTOR;
    if (std::memcmp(x + DATA, y + DATA, SECTOR_SIZE - DATA) != 0)
        parts |= PART_DATA;
    return parts;
}

}  // namespace

CartridgeDiff diff_cartridges(const CartridgeImage& a, const Catalogue& ca, const CartridgeImage& b,
                              const Catalogue& cb)
{
    CartridgeDiff diff = {};
    const bool named_a = ca.name_sector >= 0;
    const bool named_b = cb.name_sector >= 0;
    diff.label_differs = named_a != named_b ||
                         (named_a && std::memcmp(cartridge_name(sector_at(a, ca.name_sector)),
                                                 cartridge_name(sector_at(b, cb.name_sector)),
                                                 SPECTRUM_NAME_LENGTH) != 0);
    diff.protection_differs = (write_protect(a) != 0) != (write_protect(b) != 0);

    std::vector<bool> paired(size_t(cb.file_count), false);
    for (int i = 0; i < ca.file_count; ++i) {
        int match = -1;
        for (int j = 0; j < cb.file_count && match < 0; ++j)
            if (!paired[size_t(j)] && same_key(a, ca, i, b, cb, j))
                match = j;
        if (match < 0) {
            diff.entries.push_back({ENTRY_REMOVED, i, -1});
            continue;
        }
        paired[size_t(match)] = true;
        if (!same_content(a, ca, i, b, cb, match))
            diff.entries.push_back({ENTRY_CHANGED, i, match});
    }
    for (int j = 0; j < cb.file_count; ++j)
        if (!paired[size_t(j)])
            diff.entries.push_back({ENTRY_ADDED, -1, j});

    int at_a[SECTOR_NUMBERS], at_b[SECTOR_NUMBERS];
    positions_by_number(a, at_a);
    positions_by_number(b, at_b);
    for (int n = 0; n < SECTOR_NUMBERS; ++n) {
        if (at_a[n] < 0 && at_b[n] < 0)
            continue;
        SectorDifference d = {n, at_a[n], at_b[n], 0, false, false};
        if (d.position_a >= 0)
            d.sound_a = sector_sound(sector_at(a, d.position_a));
        if (d.position_b >= 0)
            d.sound_b = sector_sound(sector_at(b, d.position_b));
        if (d.position_a >= 0 && d.position_b >= 0)
            d.parts = differing_parts(sector_at(a, d.position_a), sector_at(b, d.position_b));
        if (d.position_a < 0 || d.position_b < 0 || d.parts != 0)
            diff.sectors.push_back(d);
    }
    // Sectors whose header fails carry no number to pair by: each is held
    // against the other image's sector at its position.
    const int count = a.sector_count > b.sector_count ? a.sector_count : b.sector_count;
    for (int i = 0; i < count; ++i) {
        const bool numbered_a = i < a.sector_count && header_valid(sector_at(a, i));
        const bool numbered_b = i < b.sector_count && header_valid(sector_at(b, i));
        const bool unnumbered_a = i < a.sector_count && !numbered_a;
        const bool unnumbered_b = i < b.sector_count && !numbered_b;
        if (!unnumbered_a && !unnumbered_b)
            continue;
        SectorDifference d = {-1, unnumbered_a ? i : -1, unnumbered_b ? i : -1, 0, false, false};
        if (unnumbered_a && unnumbered_b) {
            d.parts = differing_parts(sector_at(a, i), sector_at(b, i));
            if (d.parts == 0)
                continue;
        }
        diff.sectors.push_back(d);
    }
    return diff;
}

bool cartridges_alike(const CartridgeDiff& diff)
{
    // The same sectors in another order can make other chains, so the entries count too.
    return diff.sectors.empty() && diff.entries.empty() && !diff.label_differs && !diff.protection_differs;
}
