// The ring-walking chain pass, unchanged from before the indexed searches,
// and the field-by-field comparison of two catalogues.
#include "tests/support/reference_catalogue.h"
#include <cstdio>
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

bool build_catalogue_tables_reference(const CartridgeImage& image, Catalogue& c)
{
    const int remaining = classify_catalogue_sectors(image, c);
    if (remaining < 0)
        return false;
    build_chains(image, c, remaining);
    return true;
}

namespace {

std::string difference(const char* field, int at, int built, int reference)
{
    char text[96];
    if (at < 0)
        std::snprintf(text, sizeof text, "%s: %d against %d", field, built, reference);
    else
        std::snprintf(text, sizeof text, "%s[%d]: %d against %d", field, at, built, reference);
    return text;
}

}  // namespace

std::string catalogue_difference(const CartridgeImage& image, const Catalogue& b, const Catalogue& r)
{
    if (b.name_sector != r.name_sector)
        return difference("name_sector", -1, b.name_sector, r.name_sector);
    if (b.file_count != r.file_count)
        return difference("file_count", -1, b.file_count, r.file_count);
    for (int i = 0; i < image.sector_count; ++i) {
        if (b.sector_status[i] != r.sector_status[i])
            return difference("sector_status", i, b.sector_status[i], r.sector_status[i]);
        if (b.sector_owner[i] != r.sector_owner[i])
            return difference("sector_owner", i, b.sector_owner[i], r.sector_owner[i]);
    }
    int used = 0;
    for (int k = 0; k < r.file_count; ++k) {
        if (b.entries[k].chain_offset != r.entries[k].chain_offset)
            return difference("entries.chain_offset", k, b.entries[k].chain_offset, r.entries[k].chain_offset);
        if (b.entries[k].file_size != r.entries[k].file_size)
            return difference("entries.file_size", k, b.entries[k].file_size, r.entries[k].file_size);
        used = r.entries[k].chain_offset + 1 + chain_length(r, k);
    }
    for (int j = 0; j < used; ++j)
        if (b.chain_table[j] != r.chain_table[j])
            return difference("chain_table", j, b.chain_table[j], r.chain_table[j]);
    return {};
}
