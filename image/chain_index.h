// The chain pass's index of the sectors it may still take: grouped by chain key
// (file name and kind bit) and record number, each group in ring order, with
// links that skip taken sectors. Platform-free; lives on the caller's stack.
#pragma once
#include <cstdint>
#include "image/cartridge_image.h"

// Links over places 0..count (count is a sentinel never taken): each untaken
// place links to itself, a taken one to a later place.
struct UntakenLinks {
    uint8_t next[CARTRIDGE_MAX_SECTORS + 1];
};

constexpr uint8_t NO_GROUP = 255;  // above every position

// Positions run over `order`; a group, and so a key, is a run of positions.
struct ChainIndex {
    int count;                                  // sectors indexed, 0..254
    uint8_t key_of[CARTRIDGE_MAX_SECTORS];      // by sector: key id
    uint8_t record_of[CARTRIDGE_MAX_SECTORS];   // by sector: record_number
    uint8_t position_of[CARTRIDGE_MAX_SECTORS]; // by sector: its position in order
    uint8_t order[CARTRIDGE_MAX_SECTORS];       // sectors by key id, record number, index
    uint8_t group_end[CARTRIDGE_MAX_SECTORS];   // by position: one past its group
    uint8_t next_group[CARTRIDGE_MAX_SECTORS];  // by sector: the group of its key's next record, or NO_GROUP
    uint8_t key_start[CARTRIDGE_MAX_SECTORS];   // by key id: its first position
    UntakenLinks untaken_positions;
    UntakenLinks untaken_sectors;               // by sector index, for the scan for seeds
};

// Indexes every sector whose status lacks SECTOR_TAKEN, in time linear in the
// sectors; a search then looks at one group only.
void index_chain_sectors(const CartridgeImage& image, const uint8_t* sector_status, ChainIndex& index);
void mark_chain_sector_taken(ChainIndex& index, int sector);

// The first untaken sector at `sector` or after it in ring order; one must exist.
int first_untaken_sector_from(ChainIndex& index, int sector, int sector_count);
// Position of the lowest record not yet taken of the key of `sector`: the
// first untaken one of its group.
int lowest_untaken_position(ChainIndex& index, int sector);
// In the group holding `position` (nothing before it in the group untaken):
// the first untaken sector after sector `after` in ring order, or -1.
int first_untaken_in_ring_after(ChainIndex& index, int position, int after);
