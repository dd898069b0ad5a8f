// The Data window without windows: the name "Save data..." suggests; where it goes on the
// screen is the shared screen_rect_model.h. Platform-free.
#pragma once
#include <cstdint>
#include <string>
#include "ui/win32/screen_rect_model.h"

constexpr int SECTOR_DATA_NAME_BUFFER = 16;  // "sector-255.bin"
// "sector-N.bin" for a `sector` (SECTOR_SIZE bytes) whose header numbers it N: the number
// the details panel shows, which names the sector on its cartridge as its index does not.
const char* sector_data_name(const uint8_t* sector, char (&name)[SECTOR_DATA_NAME_BUFFER]);
// The title: the sector at `position` named as the map's tips name it, then the window's name.
std::string data_window_caption(int position, const uint8_t* sector);

// What F1 shows in the Data window: its keys, one a line.
constexpr char DATA_WINDOW_KEYS[] =
    "Arrows, Page Up, Page Down, Home, End\tMove through the bytes\n"
    "Tab\tSwitch between the hex and the character side\n"
    "0-9, A-F on the hex side\tType a byte's digits\n"
    "Any key on the character side\tType a byte\n"
    "Ctrl+Tab, Ctrl+Shift+Tab\tLeave the grid for the next or previous control\n"
    "Esc on the hex side\tCancel\n"
    "Ctrl+Enter\tOK\n"
    "F1\tThese keys";
