// The bits of a sector's status in the catalogue, which the chain pass's
// index reads too. Platform-free.
#pragma once
#include <cstdint>

constexpr uint8_t SECTOR_FREE = 1;
constexpr uint8_t SECTOR_BAD = 2;
constexpr uint8_t SECTOR_TAKEN = 4;  // the chain pass has dealt with the sector
