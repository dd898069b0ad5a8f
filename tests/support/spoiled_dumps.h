// Dumps of a cartridge as several reads of a worn tape give them: each sector
// spoiled in some dumps by one changed byte, the later dumps read from other
// starting sectors, yet every sector readable whole from some dump. A merge
// of them must give the cartridge back byte for byte.
#pragma once
#include <cstdint>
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
