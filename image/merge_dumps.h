// Several dumps of one cartridge merged into one image: sectors matched by
// sector number, laid out in the ring order of the dump with the most
// sectors, each position taking the best copy any dump holds. Platform-free.
#pragma once
#include <cstdint>
#include "image/cartridge_image.h"

constexpr int MERGE_DUMPS_MAX = 32;  // one bit each in differing_dumps
constexpr int SECTOR_NUMBERS = 256;

// One dump as read: its whole sectors, and the write-protect byte after them
// only when the file had one (a dump cut short, or without its last byte, has none).
struct MergeDump {
    const CartridgeImage* image;
    bool has_write_protect;
};

enum MergeVerdict {
    MERGE_DONE,
    MERGE_TOO_FEW_DUMPS,         // fewer than 2; found: how many
    MERGE_TOO_MANY_DUMPS,        // more than MERGE_DUMPS_MAX; found: how many
    MERGE_NO_VALID_HEADER,       // in `dump`, the layout dump: nothing to lay out by
    MERGE_OTHER_CARTRIDGE_NAME,  // position: `dump`'s first valid header, whose name differs from that of the
                                 // layout dump's first valid header, at `expected` of `layout_dump`
    MERGE_DIFFERENT_VERSIONS,    // without `force`: the dumps look like different versions; found: how many
                                 // positions say so (the report's differing_dumps and record_twice)
};

// Which copy a position holds, and why when it is not the layout dump's own.
enum CopyChoice {
    CHOICE_LAYOUT_COPY,        // the layout dump's own copy, sound
    CHOICE_NO_SOUND_COPY,      // no dump has a sound copy: the bad one most dumps hold
    CHOICE_LAYOUT_BAD,         // the layout dump's copy is bad
    CHOICE_LAYOUT_DATA_FAILS,  // its copy is sound only as a free sector, whose data checksum fails
    CHOICE_MOST_DUMPS,         // as sound as the layout dump's, and more dumps hold it
    CHOICE_RECORD_ELSEWHERE,   // forced: the better copies hold a record another position keeps (record_twice)
};

struct MergeResult {
    MergeVerdict verdict;
    int dump;  // 0-based: the dump at fault
    int position;
    int expected;
    int found;
    int layout_dump;          // DONE: whose ring order the result has; OTHER_CARTRIDGE_NAME too
    int from_other_dumps;     // DONE: positions whose copy is not the layout dump's own
    int without_sound_copy;   // DONE: positions no dump has a sound copy of
    int different_versions;   // positions whose sound copies differ as versions do, or whose best copy holds a
                              // record another position keeps
    int unused_data_differs;  // DONE: positions whose sound copies are free and differ only in what nothing reads
    int unplaced;             // DONE: sector numbers that no position of the layout dump carries
    int left_out;             // DONE: positions left out, each copy holding a record another position keeps
};

struct UnplacedSector {
    uint8_t number;
    int8_t dump;       // the first dump holding it with a valid header
    uint8_t position;  // there
};

// A copy of a sector: the dump and its position there.
struct CopyPlace {
    int8_t dump;  // -1: none
    uint8_t position;
};

// A number of the layout dump whose every copy holds a record that another
// position keeps: it is not written.
struct LeftOutSector {
    uint8_t number;
    uint8_t layout_position;  // in the layout dump
    uint8_t keeper;           // the result's position keeping the record its best copy holds
};

// Per position of the result, which follows the layout dump's ring order,
// each number once. A refused merge fills it too, with no position left out.
struct MergeReport {
    int sector_count;
    int repeats[MERGE_DUMPS_MAX];                     // by dump: sectors carrying a number an earlier one there
                                                      // carries (the layout dump's by their positions' numbers)
    int8_t write_protect_from;                        // the dump whose byte was taken; -1: none has one (0 written)
    uint32_t write_protect_unlike;                    // bit d: dump d's byte protects where the one taken does not,
                                                      // or the other way round
    uint8_t sector_number[CARTRIDGE_MAX_SECTORS];     // the number the position was matched by
    uint8_t layout_position[CARTRIDGE_MAX_SECTORS];   // its position in the layout dump
    CopyPlace source[CARTRIDGE_MAX_SECTORS];          // the copy taken
    uint8_t source_copies[CARTRIDGE_MAX_SECTORS];     // how many copies of the number the source dump holds
    uint8_t layout_copies[CARTRIDGE_MAX_SECTORS];     // and the layout dump
    uint8_t choice[CARTRIDGE_MAX_SECTORS];            // a CopyChoice
    uint32_t differing_dumps[CARTRIDGE_MAX_SECTORS];  // bit d: dump d has a sound copy that differs from the one
                                                      // taken as another version would: not both free
    CopyPlace first_unlike[CARTRIDGE_MAX_SECTORS];    // the first of those
    bool unused_data_differs[CARTRIDGE_MAX_SECTORS];
    int16_t record_twice[CARTRIDGE_MAX_SECTORS];      // -1, or the earlier position whose copy holds the same
                                                      // record as this one's best copy: refused, that copy
                                                      // stands; forced, another copy was taken instead
    int unplaced_count;
    UnplacedSector unplaced[SECTOR_NUMBERS];  // by number, ascending
    int left_out_count;
    LeftOutSector left_out[CARTRIDGE_MAX_SECTORS];
};

// The layout dump is the one with the most whole sectors (the first of
// those). Its positions carry the numbers their valid headers hold; a
// position whose header is invalid, the number the countdown from the nearest
// valid header in the dump gives (the earlier one when two are as near),
// preferring one whose count need not wrap round from number 1 to the
// highest number a valid header there carries. A number the dump holds again (a read
// past one turn) is laid out at its first position alone: the result holds
// each number once.
//
// Every sector with a valid header in any dump is a copy of the number it
// carries, every repeat one more; so is each sector of the layout dump under
// the number its position carries. A copy is sound when sector_sound accepts
// it or it is the FORMAT mark, and better still when its data checksum holds
// too; it is bad otherwise. Each position takes the best copy; among equally
// good ones, the one that most dumps hold byte for byte, and then the first
// in the order layout dump (its own position first), then the others as
// given; so with no sound copy, the bad one most dumps hold.
//
// Copies that differ by damage are told apart by the checksums: a bad copy
// never stands against a sound one. Sound copies of a free sector (the FORMAT
// mark included) that differ are counted apart: nothing reads what differs.
// Two sound copies that differ where either is in use (a record of a file or
// stream) cannot come from one version of the cartridge: different versions.
// So are two positions whose best copies hold the same record (name, kind
// and record number) of the same file.
//
// Without `force`, different versions are refused, leaving `merged` as it
// was and the report saying where. With `force`, each position takes its best
// copy as above, and then, so that no two positions hold one record, the
// positions in the order of their copies' rank, dump count and position each
// keep theirs unless it holds a record an earlier one kept; such a position
// takes its best copy holding none of those, or is left out when it has none.
//
// Numbers no position of the layout dump carries cannot be placed: they are
// listed. The layout dump's write_protect is kept when it has one, else the
// first other dump's that has one; 0 when none has.
//
// Refused, leaving `merged` as it was: fewer than 2 or more than 32 dumps, a
// layout dump without a valid header, a dump of another cartridge name (from
// its first valid header; a dump without one has none to compare), and
// different versions without `force`. `merged` may be the layout dump's image
// itself but none of the others.
MergeResult merge_dumps(const MergeDump* dumps, int dump_count, bool force, CartridgeImage& merged,
                        MergeReport& report);

// A sector whose record descriptor names a record of a file or stream, sound
// or not (no free sector, no FORMAT mark): what a catalogue could take for
// that record, so that no two sectors of a result may name the same.
bool holds_record(const uint8_t* sector);
// The same record number of the same file: name and kind.
bool same_record(const uint8_t* a, const uint8_t* b);
