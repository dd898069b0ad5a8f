// The chain pass's index of the sectors it may still take: grouped by chain key
// (file name and kind bit) and record number, each group in ring order, with
// links that skip taken sectors. Platform-free; lives on the caller's stack.
#pragma once
#include <cstdint>
#include <cstring>
#include "image/cartridge_image.h"

// Links over places 0..count (count is a sentinel never taken): each untaken
// place links to itself, a taken one to a later place.
struct UntakenLinks {
    uint8_t next[CARTRIDGE_MAX_SECTORS + 1];
};

constexpr uint8_t NO_GROUP = 255;   // above every position
constexpr uint8_t NO_SECTOR = 255;  // above every sector index

// Positions run over `order`; a group, and so a key, is a run of positions.
struct ChainIndex {
    int count;                                  // sectors indexed, 0..254
    int highest_record;                         // the highest record number among them
    uint8_t added[CARTRIDGE_MAX_SECTORS];       // the sectors indexed, in ring order
    uint64_t name_head[CARTRIDGE_MAX_SECTORS];  // by sector: the name's first eight bytes
    uint32_t name_rest[CARTRIDGE_MAX_SECTORS];  // by sector: its last two bytes and the kind bit
    uint8_t key_of[CARTRIDGE_MAX_SECTORS];      // by sector: key id
    uint8_t record_of[CARTRIDGE_MAX_SECTORS];   // by sector: record_number
    bool end_of_file[CARTRIDGE_MAX_SECTORS];    // by sector: its record_flag's end-of-file bit
    uint16_t length_of[CARTRIDGE_MAX_SECTORS];  // by sector: record_length
    uint8_t position_of[CARTRIDGE_MAX_SECTORS]; // by sector: its position in order
    uint8_t order[CARTRIDGE_MAX_SECTORS];       // sectors by key id, record number, index
    uint8_t group_end[CARTRIDGE_MAX_SECTORS];   // by position: one past its group
    uint8_t next_group[CARTRIDGE_MAX_SECTORS];  // by sector: the group of its key's next record, or NO_GROUP
    uint8_t next_alone[CARTRIDGE_MAX_SECTORS];  // by sector: that group's sector when it holds one, or NO_SECTOR
    uint8_t key_start[CARTRIDGE_MAX_SECTORS];   // by key id: its first position
    UntakenLinks untaken_positions;
    UntakenLinks untaken_sectors;               // by sector index, for the scan for seeds
};

// Built in three steps, in time linear in the sectors: begin, add every
// sector the chain pass may take in ring order, finish. Classification adds
// each one as it checks it, while its bytes are still in the cache; a search
// then looks at one group only.
void begin_chain_index(ChainIndex& index, int sector_count);
inline void add_chain_sector(ChainIndex& x, int sector, const uint8_t* bytes)
{
    static_assert(SPECTRUM_NAME_LENGTH == sizeof(uint64_t) + sizeof(uint16_t), "a name is kept as two words");
    uint16_t tail;
    std::memcpy(&x.name_head[sector], file_name(bytes), sizeof(uint64_t));
    std::memcpy(&tail, file_name(bytes) + sizeof(uint64_t), sizeof tail);
    x.name_rest[sector] = tail | uint32_t(record_flag(bytes) & RECORD_FLAG_FILE) << 16;
    x.record_of[sector] = record_number(bytes);
    x.end_of_file[sector] = is_end_of_file(bytes);
    x.length_of[sector] = uint16_t(record_length(bytes));
    if (x.record_of[sector] > x.highest_record)
        x.highest_record = x.record_of[sector];
    x.added[x.count++] = uint8_t(sector);
    x.untaken_sectors.next[sector] = uint8_t(sector);
}
void finish_chain_index(ChainIndex& index);

// The first untaken place at or after `place` (the sentinel when none is).
// Every link walked is pointed at the answer, so a run of taken places is
// crossed in one step the next time.
inline int first_untaken(UntakenLinks& links, int place)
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

// The searches below are called once or more for every sector, so they are
// inline: a call each cost as much as their work.
inline void mark_chain_sector_taken(ChainIndex& x, int sector)
{
    x.untaken_sectors.next[sector] = uint8_t(sector + 1);
    x.untaken_positions.next[x.position_of[sector]] = uint8_t(x.position_of[sector] + 1);
}

// The first untaken sector at `sector` or after it in ring order; one must exist.
inline int first_untaken_sector_from(ChainIndex& x, int sector, int sector_count)
{
    const int found = first_untaken(x.untaken_sectors, sector);
    return found < sector_count ? found : first_untaken(x.untaken_sectors, 0);
}

// Position of the lowest record not yet taken of the key of `sector`: the
// first untaken one of its group.
inline int lowest_untaken_position(ChainIndex& x, int sector)
{
    return first_untaken(x.untaken_positions, x.key_start[x.key_of[sector]]);
}

// In the group holding `position` (nothing before it in the group untaken):
// the first untaken sector after sector `after` in ring order, or -1.
int first_untaken_in_group_after(ChainIndex& index, int position, int after);
inline int first_untaken_in_ring_after(ChainIndex& x, int position, int after)
{
    if (x.group_end[position] == position + 1)  // one sector, the usual case: nothing to search
        return x.untaken_positions.next[position] == position ? x.order[position] : -1;
    return first_untaken_in_group_after(x, position, after);
}
