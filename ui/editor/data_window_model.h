// The Data window without windows: the name "Save data..." suggests; where it goes on the
// screen is the shared screen_rect_model.h. Platform-free.
#pragma once
#include <cstdint>
#include "ui/win32/screen_rect_model.h"

constexpr int SECTOR_DATA_NAME_BUFFER = 16;  // "sector-255.bin"
// "sector-N.bin" for a `sector` (SECTOR_SIZE bytes) whose header numbers it N: the number
// the details panel shows, which names the sector on its cartridge as its index does not.
const char* sector_data_name(const uint8_t* sector, char (&name)[SECTOR_DATA_NAME_BUFFER]);
