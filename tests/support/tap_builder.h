// TAP bytes built from first principles for tests: each block is a 2-byte
// little-endian length, a flag, the data and the exclusive-or of flag and data.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

using Bytes = std::vector<uint8_t>;

Bytes tap_block(uint8_t flag, const Bytes& data);
// A block's bytes without its length: flag, data, checksum (as a TZX data block holds them).
Bytes tape_block_bytes(uint8_t flag, const Bytes& data);
// Flag 0x00 and 17 bytes: type, name padded with spaces to 10, length, parameter 1, parameter 2.
Bytes tap_header_block(uint8_t type, const char* name, uint16_t length, uint16_t parameter_1, uint16_t parameter_2);
// A header stating the payload's length, then the payload in a block flagged 0xFF.
Bytes tap_standard_file(uint8_t type, const char* name, uint16_t parameter_1, uint16_t parameter_2,
                        const Bytes& payload);

Bytes joined(std::initializer_list<Bytes> parts);

// `tap` with every program header's parameter 1 of 0x8000 or more (no
// autostart, whichever value) set to 0x8000 and that header's checksum to 0,
// for comparing TAPs that may say "no autostart" in different ways.
Bytes autostart_normalised(Bytes tap);
// `count` bytes that differ from seed to seed and from place to place.
Bytes pattern_bytes(int count, int seed);
