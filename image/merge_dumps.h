// Several dumps of one cartridge merged into one image: sectors matched by
// sector number, laid out in the ring order of the dump with the most
// sectors, each position taking the best copy any dump holds. Platform-free.
#pragma once
#include <cstdint>
#include "image/cartridge_image.h"

constexpr int MERGE_DUMPS_MAX = 32;  // one bit each in differing_dumps
constexpr int SECTOR_NUMBERS = 256;

enum MergeVerdict {
    MERGE_DONE,
    MERGE_TOO_FEW_DUMPS,         // fewer than 2; found: how many
    MERGE_TOO_MANY_DUMPS,        // more than MERGE_DUMPS_MAX; found: how many
    MERGE_NO_VALID_HEADER,       // in `dump`, the layout dump: nothing to lay out by
    MERGE_OTHER_CARTRIDGE_NAME,  // position: `dump`'s first valid header, whose name differs from that of the
                                 // layout dump's first valid header, at `expected` of `layout_dump`
};

// Which copy a position holds, and why when it is not the layout dump's.
enum CopyChoice {
    CHOICE_LAYOUT_COPY,        // the layout dump's own good copy
    CHOICE_NO_GOOD_COPY,       // no dump has a good copy: the bad one most dumps hold
    CHOICE_LAYOUT_BAD,         // the layout dump's copy is bad
    CHOICE_LAYOUT_DATA_FAILS,  // its copy is sound only as a free sector, whose data checksum fails
    CHOICE_MOST_DUMPS,         // as good as the layout dump's, and more dumps hold it
};

struct MergeResult {
    MergeVerdict verdict;
    int dump;  // 0-based: the dump at fault
    int position;
    int expected;
    int found;
    int layout_dump;          // DONE: whose ring order and write_protect the result has; OTHER_CARTRIDGE_NAME too
    int from_other_dumps;     // DONE: positions whose copy came from another dump
    int without_good_copy;    // DONE: positions no dump has a good copy of
    int with_differences;     // DONE: positions whose good copies differ beyond a free sector's unused data
    int unused_data_differs;  // DONE: free positions whose good copies differ only in their unused data
    int unplaced;             // DONE: sector numbers that no position of the layout dump carries
};

struct UnplacedSector {
    uint8_t number;
    int8_t dump;       // the first dump holding it with a valid header
    uint8_t position;  // there
};

// Per position of the layout dump, which is the merged image's ring order.
struct MergeReport {
    int sector_count;
    uint8_t sector_number[CARTRIDGE_MAX_SECTORS];     // the number the position was matched by
    int8_t source[CARTRIDGE_MAX_SECTORS];             // the dump whose copy was taken
    uint8_t choice[CARTRIDGE_MAX_SECTORS];            // a CopyChoice
    uint32_t differing_dumps[CARTRIDGE_MAX_SECTORS];  // bit d: dump d has a good copy unlike the one taken
    bool unused_data_differs[CARTRIDGE_MAX_SECTORS];
    int unplaced_count;
    UnplacedSector unplaced[SECTOR_NUMBERS];  // by number, ascending
};

// The layout dump is the one with the most sectors (the first of those).
// Its positions carry the numbers their valid headers hold; a position whose
// header is invalid, the number the countdown from the nearest valid header
// gives (the earlier one when two are as near). In the other dumps sectors
// are found by the numbers of their valid headers.
//
// A copy is good when sector_sound accepts it or it is the FORMAT mark, and
// better still when its data checksum holds too. Each position takes the best
// copy; among equally good ones, the one that most dumps hold byte for byte,
// and then the first in the order layout dump, then the others as given; so
// with no good copy, the bad one most dumps hold. Good copies that differ only
// in a free sector's data (which nothing reads) are counted apart, not as
// differences. Numbers no position of the layout dump carries cannot be
// placed: they are listed. The layout dump's write_protect is kept.
//
// Refused, leaving `merged` as it was: fewer than 2 or more than 32 dumps, a
// layout dump without a valid header, a dump of another cartridge name (from
// its first valid header; a dump without one has none to compare). `merged`
// may be the layout dump itself but none of the others.
MergeResult merge_dumps(const CartridgeImage* const* dumps, int dump_count, CartridgeImage& merged,
                        MergeReport& report);
