// A blank cartridge as FORMAT makes one: every sector free, the sector
// numbers counting down around the loop. Platform-free.
#pragma once
#include <cstdint>
#include "image/cartridge_image.h"

// What callers offer when no count is given: the most an image holds.
constexpr int FORMAT_SECTORS_DEFAULT = CARTRIDGE_MAX_SECTORS;

enum FormatVerdict { FORMAT_DONE, FORMAT_BAD_SECTOR_COUNT };

struct FormatResult {
    FormatVerdict verdict;
    int sector_count;  // the count asked for
};

// Replaces the whole image with `sector_count` (1..254) free sectors named
// `cartridge_name` (10 bytes): header_flag 1, sector number sector_count at
// position 0 down to 1 at the last, spare bytes 0, descriptors and data 0,
// every checksum right, write_protect 0. A refused count changes nothing.
FormatResult format_blank_cartridge(CartridgeImage& image, int sector_count, const uint8_t* cartridge_name);
