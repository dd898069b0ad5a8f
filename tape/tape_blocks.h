// A tape as the list of its blocks of bytes, whichever file held them (TAP or
// TZX): each block's flag, payload and checksum, and its 1-based number in that
// file; and what reading and pairing them can say. Platform-free.
#pragma once
#include <cstddef>
#include <cstdint>
#include "image/cartridge_image.h"

constexpr uint8_t TAP_FLAG_HEADER = 0x00;
constexpr uint8_t TAP_FLAG_DATA = 0xFF;
// The TZX block that a TAP block is: standard speed data.
constexpr uint8_t TZX_STANDARD_SPEED_DATA = 0x10;

// No more files than a cartridge has sectors can go on one.
constexpr int TAP_FILES_MAX = CARTRIDGE_MAX_SECTORS;
// Enough for the pairing to reach the first block of file 255, where it
// refuses: 254 files take 507 blocks at least (one of them headerless).
constexpr int TAPE_BLOCKS_MAX = 2 * TAP_FILES_MAX + 1;

struct TapeBlock {
    uint8_t flag;
    uint8_t checksum;        // the block's last byte, as stored
    uint8_t id;              // the TZX block it came from (0x10, 0x11 or 0x14); 0x10 for a TAP block
    int number;              // 1-based, among all the blocks of its file (a TZX's passed-over ones too)
    uint32_t offset;         // where the block starts in its file: a TAP block's length, a TZX block's ID
    const uint8_t* payload;  // the bytes between flag and checksum, inside the bytes read
    int payload_count;       // 0..0xFFFFFD
};

struct TapeBlocks {
    int count;  // 0..TAPE_BLOCKS_MAX
    TapeBlock blocks[TAPE_BLOCKS_MAX];
};

// The exclusive-or of flag and payload: the checksum the block should have.
uint8_t tape_block_checksum(const TapeBlock& block);

enum TapVerdict {
    TAP_DONE,
    TAP_NO_BLOCKS,                // an empty file
    TAP_BLOCK_PAST_END,           // expected: bytes from the block's start it claims; found: bytes left there
    TAP_BLOCK_TOO_SHORT,          // a length below 2 leaves no room for flag and checksum; found: the length
    TAP_BAD_CHECKSUM,             // expected: the right checksum; found: the block's
    TAP_HEADER_WITHOUT_DATA,      // a header followed by no block flagged 0xFF
    TAP_LENGTH_MISMATCH,          // at the data block; expected: the header's length; found: the payload's
    TAP_BLOCK_WITHOUT_HEADER,     // with no HeaderlessAs given, or a name_only one; found: its flag
    TAP_SECOND_HEADERLESS_BLOCK,  // one headerless block per call; expected: the first one's number
    TAP_TOO_MANY_FILES,           // at the first block of file 255; expected: 254
    TAP_BLANK_NAME,               // at a header naming its file all spaces, with no name_only HeaderlessAs
                                  // left for it; expected: the header that took the name given, or 0
    TAP_BLOCK_TOO_LONG,           // a headerless block of more bytes than a file can have (a TZX's turbo
                                  // or pure data block); expected: 65535; found: its payload's count
};

struct TapReadResult {
    TapVerdict verdict;
    int block;  // 1-based: the block at fault; with TAP_DONE the one the HeaderlessAs went to, or 0
    uint32_t expected;
    uint32_t found;
};
