// The catalogue passes: cartridge name, sector classification and chains.
#include "image/catalogue.h"
#include <cstring>

namespace {

int next_in_ring(int i, int n) { return i + 1 == n ? 0 : i + 1; }

bool has(uint8_t status, uint8_t bit) { return (status & bit) != 0; }

// A chain's key: the 10-byte name and the kind bit of its seed.
bool matches_key(const uint8_t* sector, const uint8_t* key_name, uint8_t key_kind)
{
    return std::memcmp(file_name(sector), key_name, SPECTRUM_NAME_LENGTH) == 0 &&
           (record_flag(sector) & RECORD_FLAG_FILE) == key_kind;
}

int find_name_sector(const CartridgeImage& image)
{
    for (int i = 0; i < image.sector_count; ++i)
        if (header_valid(sector_at(image, i)))
            return i;
    return -1;
}

// Returns the number of sectors left for the chain pass.
int classify_sectors(const CartridgeImage& image, Catalogue& c)
{
    int remaining = image.sector_count;
    for (int i = 0; i < image.sector_count; ++i) {
        const uint8_t* s = sector_at(image, i);
        if (!header_valid(s) || !record_descriptor_valid(s)) {
            c.sector_status[i] = SECTOR_BAD;
        } else if (record_flag(s) == 0 && record_length(s) == 0) {
            c.sector_status[i] = SECTOR_FREE | SECTOR_TAKEN;
            c.sector_owner[i] = 0;
            --remaining;
        } else if (!record_length_valid(s) || !data_checksum_valid(s)) {
            c.sector_status[i] = SECTOR_BAD;
        } else {
            c.sector_status[i] = 0;
        }
    }
    return remaining;
}

void build_chains(const CartridgeImage& image, Catalogue& c, int remaining)
{
    const int n = image.sector_count;
    int used = 0;
    int pos = 0;
    while (remaining > 0) {
        while (has(c.sector_status[pos], SECTOR_TAKEN))
            pos = next_in_ring(pos, n);

        const uint8_t* seed = sector_at(image, pos);
        if (!header_valid(seed) || (record_flag(seed) & RECORD_FLAG_INVALID) != 0) {
            c.sector_status[pos] |= SECTOR_TAKEN;
            c.sector_owner[pos] = 0;
            --remaining;
            continue;
        }

        const int k = c.file_count++;
        c.entries[k].chain_offset = used;
        const uint8_t* key_name = file_name(seed);
        const uint8_t key_kind = record_flag(seed) & RECORD_FLAG_FILE;
        const uint8_t owner = uint8_t(k + 1);

        // Backward search for a lower record than the seed; the first lowest in ring order wins.
        int start = pos;
        int lowest = record_number(seed);
        for (int p = next_in_ring(pos, n); lowest != 0 && p != pos; p = next_in_ring(p, n)) {
            if (has(c.sector_status[p], SECTOR_TAKEN))
                continue;
            const uint8_t* candidate = sector_at(image, p);
            if (matches_key(candidate, key_name, key_kind) && record_number(candidate) < lowest) {
                start = p;
                lowest = record_number(candidate);
            }
        }

        c.chain_table[used + 1] = uint8_t(start);
        c.sector_owner[start] = owner;
        c.sector_status[start] |= SECTOR_TAKEN;
        --remaining;
        int g = 1;
        int last = start;
        int want = record_number(sector_at(image, start));

        // Forward search for each next record, first match in ring order after the last one.
        while (!is_end_of_file(sector_at(image, last)) && remaining > 0) {
            ++want;
            int found = -1;
            for (int p = next_in_ring(last, n); p != last; p = next_in_ring(p, n)) {
                if (has(c.sector_status[p], SECTOR_TAKEN))
                    continue;
                const uint8_t* candidate = sector_at(image, p);
                if (matches_key(candidate, key_name, key_kind) && record_number(candidate) == want) {
                    found = p;
                    break;
                }
            }
            if (found < 0)
                break;
            c.sector_status[found] |= SECTOR_TAKEN;
            c.chain_table[used + 1 + g] = uint8_t(found);
            c.sector_owner[found] = owner;
            ++g;
            --remaining;
            last = found;
        }

        // A chain member's record_length is never validated, hence the cap.
        const uint8_t* last_record = sector_at(image, last);
        if (is_end_of_file(last_record)) {
            int length = record_length(last_record);
            c.entries[k].file_size = (g - 1) * SECTOR_DATA_SIZE + (length < SECTOR_DATA_SIZE ? length : SECTOR_DATA_SIZE);
        } else {
            c.entries[k].file_size = g * SECTOR_DATA_SIZE;
        }
        c.chain_table[used] = uint8_t(g);
        used += g + 1;
        pos = last;
    }
}

}  // namespace

bool build_catalogue_tables(const CartridgeImage& image, Catalogue& c)
{
    c.file_count = 0;
    c.name_sector = find_name_sector(image);
    if (c.name_sector < 0) {
        for (int i = 0; i < image.sector_count; ++i) {
            c.sector_status[i] = SECTOR_BAD | SECTOR_TAKEN;
            c.sector_owner[i] = 0;
        }
        return false;
    }
    int remaining = classify_sectors(image, c);
    build_chains(image, c, remaining);
    return true;
}

bool damaged(const CartridgeImage& image, const Catalogue& c, int file)
{
    if (record_number(sector_at(image, first_sector(c, file))) != 0)
        return true;
    for (int j = 0; j < chain_length(c, file); ++j)
        if (has(c.sector_status[chain_sector(c, file, j)], SECTOR_BAD))
            return true;
    return !is_end_of_file(sector_at(image, last_sector(c, file)));
}
