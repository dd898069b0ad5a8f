// The catalogue passes: cartridge name, sector classification and chains.
#include "image/catalogue.h"
#include "image/chain_index.h"

namespace {

bool has(uint8_t status, uint8_t bit) { return (status & bit) != 0; }

int find_name_sector(const CartridgeImage& image)
{
    for (int i = 0; i < image.sector_count; ++i)
        if (header_valid(sector_at(image, i)))
            return i;
    return -1;
}

// Returns the number of sectors left for the chain pass, each added to
// `index` when there is one.
int classify_sectors(const CartridgeImage& image, Catalogue& c, ChainIndex* index)
{
    int remaining = image.sector_count;
    for (int i = 0; i < image.sector_count; ++i) {
        const uint8_t* s = sector_at(image, i);
        // The flag alone rules out nearly every sector before a call.
        if (record_flag(s) == RECORD_FLAG_EOF && is_format_mark(s)) {
            // Bad, as its data checksum fails, but no record: it starts and joins no chain.
            c.sector_status[i] = SECTOR_BAD | SECTOR_TAKEN;
            c.sector_owner[i] = 0;
            --remaining;
            continue;
        }
        if (!sector_sound(s)) {
            c.sector_status[i] = SECTOR_BAD;
        } else if (record_looks_free(s)) {
            c.sector_status[i] = SECTOR_FREE | SECTOR_TAKEN;
            c.sector_owner[i] = 0;
            --remaining;
            continue;
        } else {
            c.sector_status[i] = 0;
        }
        if (index)
            add_chain_sector(*index, i, s);
    }
    return remaining;
}

// Passes 1 and 2; -1 when no sector has a valid header.
int classify(const CartridgeImage& image, Catalogue& c, ChainIndex* index)
{
    c.file_count = 0;
    c.name_sector = find_name_sector(image);
    if (c.name_sector < 0) {
        for (int i = 0; i < image.sector_count; ++i) {
            c.sector_status[i] = SECTOR_BAD | SECTOR_TAKEN;
            c.sector_owner[i] = 0;
        }
        return -1;
    }
    return classify_sectors(image, c, index);
}

// Whether an untaken sector may seed a file: a sound one passed both tests
// in classification, so only a bad one is tested again.
bool can_seed(const uint8_t* sector, uint8_t status)
{
    return !has(status, SECTOR_BAD) || (header_valid(sector) && record_flag_valid(sector));
}

// The chain's first record: the lowest record number below the seed's among the
// sectors not yet taken with the seed's key, the first of them in ring order
// after the seed; the seed itself when nothing is lower. Candidates face no
// validity test.
int find_chain_start(ChainIndex& index, int seed)
{
    if (index.record_of[seed] == 0)  // most files are seeded at their first record
        return seed;
    const int lowest = lowest_untaken_position(index, seed);
    if (index.record_of[index.order[lowest]] >= index.record_of[seed])
        return seed;
    return first_untaken_in_ring_after(index, lowest, seed);
}

// The first sector not yet taken in ring order after `last` that holds the
// next record of its key, or -1.
int find_next_record(ChainIndex& index, int last)
{
    // A record held by one sector, the usual case, is a single lookup: the
    // walk along a file waits on these loads one after another.
    const int alone = index.next_alone[last];
    if (alone != NO_SECTOR)
        return index.untaken_sectors.next[alone] == alone ? alone : -1;
    const int group = index.next_group[last];
    return group == NO_GROUP ? -1 : first_untaken_in_ring_after(index, group, last);
}

// A chain member's record_length is never validated, hence the cap.
int32_t chain_file_size(const ChainIndex& index, int last, int records)
{
    if (!index.end_of_file[last])
        return records * SECTOR_DATA_SIZE;
    const int length = index.length_of[last];
    return (records - 1) * SECTOR_DATA_SIZE + (length < SECTOR_DATA_SIZE ? length : SECTOR_DATA_SIZE);
}

void take_sector(Catalogue& c, ChainIndex& index, int sector, uint8_t owner)
{
    c.sector_status[sector] |= SECTOR_TAKEN;
    c.sector_owner[sector] = owner;
    mark_chain_sector_taken(index, sector);
}

// Each file is seeded by the first sector not yet taken, from the end of the
// previous chain on; its chain then runs from its lowest record upwards. The
// index makes each search look only at the sectors of its key and record.
void build_chains(const CartridgeImage& image, Catalogue& c, ChainIndex& index, int remaining)
{
    int used = 0;
    int pos = 0;
    while (remaining > 0) {
        pos = first_untaken_sector_from(index, pos, image.sector_count);

        if (!can_seed(sector_at(image, pos), c.sector_status[pos])) {
            take_sector(c, index, pos, 0);
            --remaining;
            continue;
        }

        const int k = c.file_count++;
        const uint8_t owner = uint8_t(k + 1);
        int last = find_chain_start(index, pos);
        uint8_t* run = c.chain_table + used;
        int g = 0;
        for (;;) {
            take_sector(c, index, last, owner);
            run[1 + g++] = uint8_t(last);
            --remaining;
            if (index.end_of_file[last] || remaining == 0)
                break;
            int next = find_next_record(index, last);
            if (next < 0)
                break;
            last = next;
        }
        run[0] = uint8_t(g);
        c.entries[k].chain_offset = used;
        c.entries[k].file_size = chain_file_size(index, last, g);
        used += g + 1;
        pos = last;
    }
}

}  // namespace

bool sector_sound(const uint8_t* sector)
{
    if (!header_valid(sector) || !record_descriptor_valid(sector))
        return false;
    // A free record's data is never checked: an erase leaves old data behind.
    return record_looks_free(sector) || (record_length_valid(sector) && data_checksum_valid(sector));
}

int classify_catalogue_sectors(const CartridgeImage& image, Catalogue& c)
{
    return classify(image, c, nullptr);
}

bool build_catalogue_tables(const CartridgeImage& image, Catalogue& c)
{
    ChainIndex index;
    begin_chain_index(index, image.sector_count);
    const int remaining = classify(image, c, &index);
    if (remaining < 0)
        return false;
    finish_chain_index(index);
    build_chains(image, c, index, remaining);
    return true;
}

bool damaged(const CartridgeImage& image, const Catalogue& c, int entry)
{
    if (record_number(sector_at(image, first_sector(c, entry))) != 0)
        return true;
    for (int j = 0; j < chain_length(c, entry); ++j)
        if (has(c.sector_status[chain_sector(c, entry, j)], SECTOR_BAD))
            return true;
    return !is_end_of_file(sector_at(image, last_sector(c, entry)));
}
