// Dumps of a cartridge as several reads of a worn tape give them: each sector
// spoiled in some dumps by one changed byte, the later dumps read from other
// starting sectors, yet every sector readable whole from some dump. A merge
// of them must give the cartridge back byte for byte.
#pragma once
#include <cstdint>
#include <vector>
#include "image/cartridge_image.h"

constexpr int SPOILED_DUMPS = 3;

// A sector that passes every check: header, record descriptor, length
// (unless free) and data checksum, a free sector's included.
bool sector_whole(const uint8_t* sector);

// From `seed`, reproducibly. dumps[0] keeps `original`'s ring order; dumps 1
// and 2 start at other sectors. Each spoiled copy fails every check its
// original fails and more, unless the byte changed lies in the data. A whole
// sector is spoiled in up to two dumps; any other in one at most, since only
// votes can tell two copies that fail alike apart; and never in dumps[0] when
// its header is invalid (only dumps[0] can place it, by counting). Returns
// how many copies were spoiled.
int make_spoiled_dumps(const CartridgeImage& original, uint32_t seed, CartridgeImage (&dumps)[SPOILED_DUMPS]);

// The spoiled dumps' files as imperfect reads leave them, from which a merge
// must still give the cartridge back byte for byte: dumps[0] read on past one
// turn (by 1 to 8 sectors, as far as 254 allow), so that it is the longest
// and gives the order; dumps[1] with one sector read twice over, when that
// leaves it no longer than dumps[0]; dumps[2] read on past one turn by half
// as many and cut in the middle of the next sector. The write-protect byte
// is dropped from dumps[0] for an odd seed, from dumps[1] for an even one.
void imperfect_dump_files(const CartridgeImage (&dumps)[SPOILED_DUMPS], uint32_t seed,
                          std::vector<uint8_t> (&files)[SPOILED_DUMPS]);

// A dump's file as a merge reads it: the whole sectors into `dump`; returns
// whether a write-protect byte follows them (then it is read too).
bool read_dump_bytes(const std::vector<uint8_t>& file, CartridgeImage& dump);
