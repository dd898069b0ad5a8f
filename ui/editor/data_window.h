// The sector editor's Data window (dialog 2000): it edits a copy of one sector and, on
// OK, hands the edited copy back to its caller, which writes it where it belongs. Win32
// glue; the grid's logic is in hex_grid_model.h and its window in hex_grid.h.
#pragma once
#include <cstdint>
#include "ui/win32/owner_window.h"

// How the Data window ended.
struct DataWindowResult {
    // The edited copy (SECTOR_SIZE bytes) after OK; null after Cancel, or when the window
    // did not open (one is open already, or the font could not be loaded).
    const uint8_t* edited;
};

// Opens the Data window, modal and owned by `owner`, on a copy of `sector` (SECTOR_SIZE
// bytes) at `position` on its cartridge, which the title names; `sector` itself is left alone.
DataWindowResult edit_sector_copy(const OwnerWindow& owner, const uint8_t* sector, int position);
