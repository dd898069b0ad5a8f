// TZX bytes built from first principles for tests: "ZXTape!", 0x1A and the
// version, then blocks, each its ID and its body as the TZX 1.20 description
// lays it out (numbers little-endian).
#pragma once
#include <cstdint>
#include <initializer_list>
#include <utility>
#include "tests/support/tap_builder.h"

Bytes tzx_file(std::initializer_list<Bytes> blocks, uint8_t major = 1, uint8_t minor = 20);
Bytes tzx_file(const Bytes& blocks, uint8_t major = 1, uint8_t minor = 20);
// An ID and the body written out by hand.
Bytes tzx_block(uint8_t id, const Bytes& body);
// `value` in `size` bytes, little-endian.
Bytes le(uint32_t value, int size);

// Blocks of bytes: `bytes` is flag, payload and checksum (tape_block_bytes).
Bytes tzx_standard_data(const Bytes& bytes, uint16_t pause = 1000);  // 0x10
Bytes tzx_turbo_data(const Bytes& bytes);                            // 0x11, at the ROM's timings
Bytes tzx_pure_data(const Bytes& bytes);                             // 0x14, at the ROM's timings
// Every block of `tap` as a standard speed data block, one for one; a block
// cut short goes as far as it goes. The blocks alone, or in a TZX 1.20.
Bytes tzx_blocks_from_tap(const Bytes& tap);
Bytes tzx_from_tap(const Bytes& tap);

// 0x32: texts of (ID, characters); 0x00 is the full title, 0x02 the authors.
Bytes tzx_archive_info(std::initializer_list<std::pair<uint8_t, const char*>> texts);
// 0x15: a direct recording of `samples` bytes of samples.
Bytes tzx_direct_recording(int samples);
