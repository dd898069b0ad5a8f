// Building and searching the chain pass's index: key ids by hashing, two
// stable counting sorts, group bounds and path-compressed untaken links.
#include "image/chain_index.h"
#include <cstring>
#include "image/sector_status.h"

namespace {

// A power of two over four times the most keys, so that probes stay short.
constexpr int KEY_SLOT_BITS = 10;
constexpr int KEY_SLOTS = 1 << KEY_SLOT_BITS;
constexpr int RECORD_NUMBERS = 256;

// The name's two words and the kind bit, each multiplied by an odd constant;
// the top bits pick the slot. Key ids follow first appearance, so byte order
// changes nothing but the slots.
uint32_t key_slot(uint64_t head, uint32_t rest)
{
    const uint64_t hash = head * 0x9E3779B97F4A7C15ull ^ rest * 0xC2B2AE3D27D4EB4Full;
    return uint32_t(hash >> (64 - KEY_SLOT_BITS));
}

// Key ids in order of first appearance; returns how many keys there are.
int assign_keys(ChainIndex& x)
{
    uint8_t slots[KEY_SLOTS] = {};  // key id + 1, 0 when empty
    uint8_t holder[CARTRIDGE_MAX_SECTORS];  // by key id: a sector with that key
    int keys = 0;
    // A file's records mostly lie side by side, so the key of the sector
    // before is tried first; it is kept in registers, not read back.
    uint64_t head = 0;
    uint32_t rest = UINT32_MAX;  // no sector's: the kind bit is bit 16
    uint8_t key = 0;
    for (int j = 0; j < x.count; ++j) {
        const int sector = x.added[j];
        if (x.name_head[sector] != head || x.name_rest[sector] != rest) {
            head = x.name_head[sector];
            rest = x.name_rest[sector];
            uint32_t slot = key_slot(head, rest);
            while (slots[slot] != 0 &&
                   (x.name_head[holder[slots[slot] - 1]] != head || x.name_rest[holder[slots[slot] - 1]] != rest))
                slot = (slot + 1) & (KEY_SLOTS - 1);
            if (slots[slot] == 0) {
                holder[keys] = uint8_t(sector);
                slots[slot] = uint8_t(++keys);
            }
            key = uint8_t(slots[slot] - 1);
        }
        x.key_of[sector] = key;
    }
    return keys;
}

// Stable: sectors of equal value keep their order from `in`.
void counting_sort(const uint8_t* in, int count, const uint8_t* value_of, int values, uint8_t* out)
{
    int start[RECORD_NUMBERS + 1];
    std::memset(start, 0, sizeof start[0] * size_t(values + 1));
    for (int j = 0; j < count; ++j)
        ++start[value_of[in[j]] + 1];
    for (int v = 0; v < values; ++v)
        start[v + 1] += start[v];
    for (int j = 0; j < count; ++j)
        out[start[value_of[in[j]]]++] = in[j];
}

// Each position's key and record as one number, the record in the low nine
// bits: a group is a run of equal numbers, and the group of the key's next
// record holds the number plus one (a record is at most 255, so it never
// carries into the key).
constexpr int RECORD_BITS = 9;

void mark_groups(ChainIndex& x)
{
    uint32_t group_of[CARTRIDGE_MAX_SECTORS + 1];
    for (int p = 0; p < x.count; ++p) {
        const int s = x.order[p];
        x.position_of[s] = uint8_t(p);
        group_of[p] = uint32_t(x.key_of[s]) << RECORD_BITS | x.record_of[s];
    }
    group_of[x.count] = UINT32_MAX;  // one past every number and its successor
    int end = x.count;
    for (int p = x.count - 1; p >= 0; --p) {
        if (group_of[p] != group_of[p + 1])
            end = p + 1;
        x.group_end[p] = uint8_t(end);
        const bool next_record = group_of[end] == group_of[p] + 1;
        x.next_group[x.order[p]] = next_record ? uint8_t(end) : NO_GROUP;
        x.next_alone[x.order[p]] = next_record && x.group_end[end] == end + 1 ? x.order[end] : NO_SECTOR;
        const uint32_t key = group_of[p] >> RECORD_BITS;
        if (p == 0 || group_of[p - 1] >> RECORD_BITS != key)
            x.key_start[key] = uint8_t(p);
    }
}

// Every place linked to itself, copied from a table: the build does this twice
// for every cartridge, and a loop of 255 stores cost more than some searches.
struct Identity {
    uint8_t next[CARTRIDGE_MAX_SECTORS + 1];
    constexpr Identity() : next()
    {
        for (int i = 0; i <= CARTRIDGE_MAX_SECTORS; ++i)
            next[i] = uint8_t(i);
    }
};
constexpr Identity IDENTITY;

void link_all_untaken(UntakenLinks& links, int count)
{
    std::memcpy(links.next, IDENTITY.next, size_t(count) + 1);
}

// Every sector a key of its own, as on a cartridge of one-record files: key
// ids follow ring order, so position, key id and order in ring are one, each
// group is one sector and no sector has a next record.
void mark_sectors_alone(ChainIndex& x)
{
    const size_t count = size_t(x.count);
    std::memcpy(x.order, x.added, count);
    for (int p = 0; p < x.count; ++p)
        x.position_of[x.added[p]] = uint8_t(p);
    std::memcpy(x.group_end, IDENTITY.next + 1, count);
    std::memcpy(x.key_start, IDENTITY.next, count);
    std::memset(x.next_group, NO_GROUP, sizeof x.next_group);
    std::memset(x.next_alone, NO_SECTOR, sizeof x.next_alone);
    link_all_untaken(x.untaken_positions, x.count);
}

}  // namespace

void begin_chain_index(ChainIndex& x, int sector_count)
{
    x.count = 0;
    x.highest_record = 0;
    // Every sector taken until it is added; the sentinel links to itself.
    std::memcpy(x.untaken_sectors.next, IDENTITY.next + 1, size_t(sector_count));
    x.untaken_sectors.next[sector_count] = uint8_t(sector_count);
}

void finish_chain_index(ChainIndex& x)
{
    const int keys = assign_keys(x);
    // Key ids follow first appearance in ring order, so when every sector has
    // a key of its own the ring order is already the order wanted. Files of
    // one record each (most cartridges hold many) need no sort by record, and
    // a cartridge of one file none by key.
    if (keys == x.count) {
        mark_sectors_alone(x);
        return;
    }
    if (x.highest_record == 0) {
        counting_sort(x.added, x.count, x.key_of, keys, x.order);
    } else if (keys == 1) {
        counting_sort(x.added, x.count, x.record_of, x.highest_record + 1, x.order);
    } else {
        uint8_t by_record[CARTRIDGE_MAX_SECTORS];
        counting_sort(x.added, x.count, x.record_of, x.highest_record + 1, by_record);
        counting_sort(by_record, x.count, x.key_of, keys, x.order);
    }
    mark_groups(x);
    link_all_untaken(x.untaken_positions, x.count);
}

int first_untaken_in_group_after(ChainIndex& x, int position, int after)
{
    const int end = x.group_end[position];
    // The group is in ring order: the first sector past `after`, else round from the start.
    int low = position;
    int high = end;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (x.order[middle] <= after)
            low = middle + 1;
        else
            high = middle;
    }
    int found = first_untaken(x.untaken_positions, low);
    if (found >= end)
        found = first_untaken(x.untaken_positions, position);
    return found < end ? x.order[found] : -1;
}
