// TZX bytes read into a tape's blocks of bytes, by the public description of
// TZX revision 1.20, https://worldofspectrum.net/TZXformat.html: the header
// ("ZXTape!", 0x1A, major and minor version), then blocks, each an ID and a
// body whose length tzx_block_kinds.* gives. Never reads outside the bytes
// given. Platform-free.
#pragma once
#include <cstddef>
#include <cstdint>
#include "tape/tape_blocks.h"
#include "tape/tzx_block_kinds.h"
#include "tape/tzx_report.h"

constexpr char TZX_SIGNATURE[] = "ZXTape!";
constexpr int TZX_SIGNATURE_SIZE = 7;
constexpr uint8_t TZX_END_OF_TEXT = 0x1A;  // after the signature
constexpr int TZX_HEADER_SIZE = 10;        // signature, 0x1A, major, minor
constexpr uint8_t TZX_MAJOR_VERSION = 1;   // a reader of 1.20 reads every 1.xx
constexpr uint8_t TZX_MINOR_WITH_LENGTHS = 10;  // from 1.10 on an unknown ID is followed by a 4-byte length

enum TzxVerdict {
    TZX_DONE,
    TZX_HEADER_CUT_SHORT,      // fewer bytes than the header's 10; found: the file's size
    TZX_NOT_TZX,               // "ZXTape!" followed by another byte than 0x1A; found: that byte
    TZX_UNKNOWN_VERSION,       // a major version other than 1; the report holds the version
    TZX_BLOCK_PAST_END,        // expected: the bytes after the ID it claims, or needs to state its length;
                               // found: the bytes left after its ID
    TZX_UNKNOWN_BLOCK,         // an ID the description does not have in a tape before 1.10, whose
                               // blocks do not give their length
    TZX_DATA_BLOCK_TOO_SHORT,  // a block of bytes with no room for flag and checksum; found: its bytes
    TZX_NO_DATA_BLOCKS,        // not one block of bytes; found: the blocks the tape has
};

struct TzxReadResult {
    TzxVerdict verdict;
    int block;        // 1-based, at fault; 0 for the header and the whole tape
    uint32_t offset;  // of that block's ID
    uint8_t id;
    uint64_t expected;  // a 4-byte length and what comes before it pass 32 bits
    uint64_t found;
};

// Where a block lies in the file.
struct TzxExtent {
    const TzxBlockKind* kind;  // the unknown kind for an unknown ID
    uint8_t id;
    size_t body;        // just after the ID
    size_t body_count;  // the bytes after the ID
};

// True when `bytes` start with "ZXTape!", as no TAP can: its first block
// would claim 22,618 bytes.
bool is_tzx(const uint8_t* bytes, size_t count);

// The block `number` whose ID is at `at` (below `count`) of a tape of minor
// version `minor`: TZX_DONE with its extent, inside the `count` bytes, or
// TZX_BLOCK_PAST_END or TZX_UNKNOWN_BLOCK.
TzxReadResult tzx_block_extent(const uint8_t* bytes, size_t count, size_t at, int number, uint8_t minor,
                               TzxExtent& extent);

// Reads the `count` bytes of a TZX into `blocks`, its blocks of bytes (IDs
// 0x10, 0x11 and 0x14) numbered among all its blocks, whatever their flags
// and checksums, and into `report` what the others held. TZX_DONE when the
// whole file was read and it holds a block of bytes; else the first fault,
// and `blocks` is not to be used. Beyond the list's room blocks are counted,
// not listed (report.first_block_left_out).
TzxReadResult read_tzx_blocks(const uint8_t* bytes, size_t count, TapeBlocks& blocks, TzxReport& report);
