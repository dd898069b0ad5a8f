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

// The name compared as the two words key_slot reads: a cartridge of one file
// asks this of every sector, and a call to memcmp each time cost more than the rest.
bool same_key(const uint8_t* a, const uint8_t* b)
{
    static_assert(SPECTRUM_NAME_LENGTH == sizeof(uint64_t) + sizeof(uint16_t), "a name is read as two words");
    uint64_t head_a, head_b;
    uint16_t tail_a, tail_b;
    std::memcpy(&head_a, file_name(a), sizeof head_a);
    std::memcpy(&head_b, file_name(b), sizeof head_b);
    std::memcpy(&tail_a, file_name(a) + sizeof head_a, sizeof tail_a);
    std::memcpy(&tail_b, file_name(b) + sizeof head_b, sizeof tail_b);
    return head_a == head_b && tail_a == tail_b && ((record_flag(a) ^ record_flag(b)) & RECORD_FLAG_FILE) == 0;
}

// The name read as two words and the kind bit, each multiplied by an odd
// constant; the top bits pick the slot. Key ids follow first appearance, so
// byte order changes nothing but the slots.
uint32_t key_slot(const uint8_t* sector)
{
    uint64_t head;
    uint16_t tail;
    std::memcpy(&head, file_name(sector), sizeof head);
    std::memcpy(&tail, file_name(sector) + sizeof head, sizeof tail);
    const uint64_t rest = tail | uint64_t(record_flag(sector) & RECORD_FLAG_FILE) << 16;
    const uint64_t hash = head * 0x9E3779B97F4A7C15ull ^ rest * 0xC2B2AE3D27D4EB4Full;
    return uint32_t(hash >> (64 - KEY_SLOT_BITS));
}

// Key ids in order of first appearance; returns how many keys there are.
int assign_keys(const CartridgeImage& image, const uint8_t* sectors, int count, uint8_t* key_of)
{
    uint8_t slots[KEY_SLOTS] = {};  // key id + 1, 0 when empty
    uint8_t holder[CARTRIDGE_MAX_SECTORS];  // by key id: a sector with that key
    int keys = 0;
    for (int j = 0; j < count; ++j) {
        const uint8_t* sector = sector_at(image, sectors[j]);
        uint32_t slot = key_slot(sector);
        while (slots[slot] != 0 && !same_key(sector, sector_at(image, holder[slots[slot] - 1])))
            slot = (slot + 1) & (KEY_SLOTS - 1);
        if (slots[slot] == 0) {
            holder[keys] = sectors[j];
            slots[slot] = uint8_t(++keys);
        }
        key_of[sectors[j]] = uint8_t(slots[slot] - 1);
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

bool same_group(const ChainIndex& x, int a, int b)
{
    return x.key_of[a] == x.key_of[b] && x.record_of[a] == x.record_of[b];
}

// The group after a sector's own holds the next record of its key, if any does.
bool holds_next_record(const ChainIndex& x, int group, int sector)
{
    if (group == x.count)
        return false;
    const int s = x.order[group];
    return x.key_of[s] == x.key_of[sector] && x.record_of[s] == x.record_of[sector] + 1;
}

void mark_groups(ChainIndex& x)
{
    for (int p = x.count - 1; p >= 0; --p) {
        const int s = x.order[p];
        x.position_of[s] = uint8_t(p);
        const bool joins_next = p + 1 < x.count && same_group(x, s, x.order[p + 1]);
        x.group_end[p] = joins_next ? x.group_end[p + 1] : uint8_t(p + 1);
        x.next_group[s] = holds_next_record(x, x.group_end[p], s) ? x.group_end[p] : NO_GROUP;
        if (p == 0 || x.key_of[x.order[p - 1]] != x.key_of[s])
            x.key_start[x.key_of[s]] = uint8_t(p);
    }
}

// The first untaken place at or after `place` (the sentinel when none is).
// Every link walked is pointed at the answer, so a run of taken places is
// crossed in one step the next time.
int first_untaken(UntakenLinks& links, int place)
{
    int root = place;
    while (links.next[root] != root)
        root = links.next[root];
    while (links.next[place] != root) {
        const int next = links.next[place];
        links.next[place] = uint8_t(root);
        place = next;
    }
    return root;
}

void take_place(UntakenLinks& links, int place)
{
    links.next[place] = uint8_t(place + 1);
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

}  // namespace

void index_chain_sectors(const CartridgeImage& image, const uint8_t* sector_status, ChainIndex& x)
{
    uint8_t by_index[CARTRIDGE_MAX_SECTORS];
    uint8_t by_record[CARTRIDGE_MAX_SECTORS];
    x.count = 0;
    int highest_record = 0;
    link_all_untaken(x.untaken_sectors, image.sector_count);
    for (int i = 0; i < image.sector_count; ++i) {
        if (sector_status[i] & SECTOR_TAKEN) {
            take_place(x.untaken_sectors, i);
            continue;
        }
        by_index[x.count++] = uint8_t(i);
        x.record_of[i] = record_number(sector_at(image, i));
        if (x.record_of[i] > highest_record)
            highest_record = x.record_of[i];
    }
    const int keys = assign_keys(image, by_index, x.count, x.key_of);
    // Files of one record each (most cartridges hold many) need no sort by record.
    const uint8_t* record_order = by_index;
    if (highest_record > 0) {
        counting_sort(by_index, x.count, x.record_of, highest_record + 1, by_record);
        record_order = by_record;
    }
    counting_sort(record_order, x.count, x.key_of, keys, x.order);
    mark_groups(x);
    link_all_untaken(x.untaken_positions, x.count);
}

void mark_chain_sector_taken(ChainIndex& x, int sector)
{
    take_place(x.untaken_sectors, sector);
    take_place(x.untaken_positions, x.position_of[sector]);
}

int first_untaken_sector_from(ChainIndex& x, int sector, int sector_count)
{
    const int found = first_untaken(x.untaken_sectors, sector);
    return found < sector_count ? found : first_untaken(x.untaken_sectors, 0);
}

int lowest_untaken_position(ChainIndex& x, int sector)
{
    return first_untaken(x.untaken_positions, x.key_start[x.key_of[sector]]);
}

int first_untaken_in_ring_after(ChainIndex& x, int position, int after)
{
    const int end = x.group_end[position];
    if (end == position + 1)  // one sector, the usual case: nothing to search
        return x.untaken_positions.next[position] == position ? x.order[position] : -1;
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
