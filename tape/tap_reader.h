// TAP bytes read into a tape's blocks: each block a 2-byte little-endian
// length, then its flag, payload and checksum. Platform-free.
#pragma once
#include <cstddef>
#include <cstdint>
#include "tape/tape_blocks.h"
#include "tape/tape_files.h"

// Reads the blocks of `count` bytes of TAP into `blocks`, up to the first
// that runs past the end or is too short to hold a flag and a checksum, or as
// many as the list holds. Returns TAP_DONE when every byte was read, else what
// stopped the reading, at the number of the block not listed (TAP_NO_BLOCKS
// for no bytes at all): the `end` that pair_tape_files takes. Checksums are
// left to the pairing.
TapReadResult read_tap_blocks(const uint8_t* bytes, size_t count, TapeBlocks& blocks);

// The files of one TAP: its blocks read and paired as above.
TapReadResult read_tap_files(const uint8_t* bytes, size_t count, const HeaderlessAs* headerless, TapFiles& files);
