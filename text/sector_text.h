// A sector named for people: its position on the cartridge, and the number its header
// carries when that header is valid ("Sector 12 (number 243)"). Platform-free.
#pragma once
#include <cstdint>
#include <string>

// `sector`: SECTOR_SIZE bytes at `position`.
std::string sector_text(int position, const uint8_t* sector);
