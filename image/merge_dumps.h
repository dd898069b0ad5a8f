// Several dumps of one cartridge merged into one image: sectors matched by
// sector number, each position taking the first copy that is not bad. Platform-free.
#pragma once
#include <cstdint>
#include "image/cartridge_image.h"

constexpr int MERGE_DUMPS_MAX = 32;  // one bit each in differing_dumps
constexpr int8_t NO_GOOD_COPY = -1;

enum MergeVerdict {
    MERGE_DONE,
    MERGE_TOO_FEW_DUMPS,          // fewer than 2; found: how many
    MERGE_TOO_MANY_DUMPS,         // more than MERGE_DUMPS_MAX; found: how many
    MERGE_NO_VALID_HEADER,        // in the first dump: nothing to match by
    MERGE_OTHER_SECTOR_COUNT,     // expected: the first dump's count; found: `dump`'s
    MERGE_OTHER_CARTRIDGE_NAME,   // position: `dump`'s first valid header, whose name differs from the first dump's
    MERGE_UNKNOWN_SECTOR_NUMBER,  // position: a valid header of `dump` whose number (found) the first dump lacks
};

struct MergeResult {
    MergeVerdict verdict;
    int dump;      // 0-based: the dump at fault
    int position;
    int expected;
    int found;
    int from_other_dumps;   // DONE: positions whose copy came from a later dump
    int without_good_copy;  // DONE: positions no dump has a good copy of
    int with_differences;   // DONE: positions where good copies differ
};

// Per position of the first dump, which is the merged image's ring order.
struct MergeReport {
    int sector_count;
    uint8_t sector_number[CARTRIDGE_MAX_SECTORS];     // the number the position was matched by
    int8_t source[CARTRIDGE_MAX_SECTORS];             // the dump whose copy was taken, or NO_GOOD_COPY
    uint32_t differing_dumps[CARTRIDGE_MAX_SECTORS];  // bit d: dump d has a good copy unlike the one taken
};

// A position of the first dump carries the number its valid header holds;
// where its header is invalid, the number the countdown from the nearest
// valid header gives (the earlier one when two are as near). In the other
// dumps sectors are found by the number of their valid headers. Each position
// takes the first copy in dump order that sector_sound accepts; with none,
// the first dump's sector stays. The first dump's ring order and
// write_protect are kept.
//
// Refused, leaving `merged` as it was: fewer than 2 or more than 32 dumps, a
// first dump without a valid header, and, unless `force`, a dump with another
// sector count, another cartridge name (from its first valid header; a dump
// without one has none to compare) or a sector number the first dump lacks.
// `merged` may be the first dump itself but none of the others.
MergeResult merge_dumps(const CartridgeImage* const* dumps, int dump_count, bool force, CartridgeImage& merged,
                        MergeReport& report);
