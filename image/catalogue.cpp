// The catalogue passes: cartridge name, sector classification and chains.
#include "image/catalogue.h"
#include <cstring>

namespace {

int next_in_ring(int i, int n) { return i + 1 == n ? 0 : i + 1; }

bool has(uint8_t status, uint8_t bit) { return (status & bit) != 0; }

// A chain's key: the 10-byte name and the kind bit of its seed.
struct ChainKey {
    const uint8_t* name;
    uint8_t kind;
};

bool matches_key(const uint8_t* sector, ChainKey key)
{
    return std::memcmp(file_name(sector), key.name, SPECTRUM_NAME_LENGTH) == 0 &&
           (record_flag(sector) & RECORD_FLAG_FILE) == key.kind;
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
        } else if (record_looks_free(s)) {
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

// The chain's first record: the lowest record number below the seed's among the
// sectors not yet taken, the first of them in ring order after the seed; the
// seed itself when nothing is lower. Candidates face no validity test.
int find_chain_start(const CartridgeImage& image, const Catalogue& c, int seed, ChainKey key)
{
    const int n = image.sector_count;
    int start = seed;
    int lowest = record_number(sector_at(image, seed));
    for (int p = next_in_ring(seed, n); lowest != 0 && p != seed; p = next_in_ring(p, n)) {
        if (has(c.sector_status[p], SECTOR_TAKEN))
            continue;
        const uint8_t* candidate = sector_at(image, p);
        if (matches_key(candidate, key) && record_number(candidate) < lowest) {
            start = p;
            lowest = record_number(candidate);
        }
    }
    return start;
}

// The first sector not yet taken in ring order after `last` that holds record
// `want` of the chain's key, or -1.
int find_next_record(const CartridgeImage& image, const Catalogue& c, int last, ChainKey key, int want)
{
    const int n = image.sector_count;
    for (int p = next_in_ring(last, n); p != last; p = next_in_ring(p, n)) {
        if (has(c.sector_status[p], SECTOR_TAKEN))
            continue;
        const uint8_t* candidate = sector_at(image, p);
        if (matches_key(candidate, key) && record_number(candidate) == want)
            return p;
    }
    return -1;
}

// A chain member's record_length is never validated, hence the cap.
int32_t chain_file_size(const uint8_t* last_record, int records)
{
    if (!is_end_of_file(last_record))
        return records * SECTOR_DATA_SIZE;
    int length = record_length(last_record);
    return (records - 1) * SECTOR_DATA_SIZE + (length < SECTOR_DATA_SIZE ? length : SECTOR_DATA_SIZE);
}

void take_sector(Catalogue& c, int sector, uint8_t owner)
{
    c.sector_status[sector] |= SECTOR_TAKEN;
    c.sector_owner[sector] = owner;
}

// Each file is seeded by the first sector not yet taken, from the end of the
// previous chain on; its chain then runs from its lowest record upwards.
void build_chains(const CartridgeImage& image, Catalogue& c, int remaining)
{
    const int n = image.sector_count;
    int used = 0;
    int pos = 0;
    while (remaining > 0) {
        while (has(c.sector_status[pos], SECTOR_TAKEN))
            pos = next_in_ring(pos, n);

        const uint8_t* seed = sector_at(image, pos);
        if (!header_valid(seed) || !record_flag_valid(seed)) {
            take_sector(c, pos, 0);
            --remaining;
            continue;
        }

        const int k = c.file_count++;
        const uint8_t owner = uint8_t(k + 1);
        const ChainKey key = {file_name(seed), uint8_t(record_flag(seed) & RECORD_FLAG_FILE)};
        int last = find_chain_start(image, c, pos, key);
        uint8_t* run = c.chain_table + used;
        int g = 0;
        for (;;) {
            take_sector(c, last, owner);
            run[1 + g++] = uint8_t(last);
            --remaining;
            if (is_end_of_file(sector_at(image, last)) || remaining == 0)
                break;
            int next = find_next_record(image, c, last, key, record_number(sector_at(image, last)) + 1);
            if (next < 0)
                break;
            last = next;
        }
        run[0] = uint8_t(g);
        c.entries[k].chain_offset = used;
        c.entries[k].file_size = chain_file_size(sector_at(image, last), g);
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
