// The hex grid's Win32 glue: the Data window's list box subclassed so that its keys,
// characters and clicks reach the grid's model, and its owner-drawn rows painted from
// the model's row layout. The logic itself is in hex_grid_model.h.
#pragma once
#include <windows.h>
#include <cstdint>
#include "image/cartridge_image.h"
#include "ui/editor/hex_grid_model.h"

// The copy of one sector that the Data window edits, and the grid's view, cursor and edit
// mode over it; the grid's cell is the Spectrum font's, copied when the window opens.
extern uint8_t edit_copy[SECTOR_SIZE];
extern HexGridState hex_grid;

// The notification code of the WM_COMMAND the grid sends its parent after every
// keystroke it accepts, as a list box reports its own events; outside the list box's
// LBN_ codes.
constexpr WORD GRID_EDITED = 0x0100;

// Replaces the list box's window procedure with the grid's, keeping the standard one for
// every message the grid does not consume, and gives the list box the Spectrum font.
void attach_grid(HWND list_box);
// After the view, cursor or mode changed: the row count for the view, the cursor's row
// current (scrolled into view), and the whole grid repainted.
void set_grid_rows(HWND list_box);
// Paints one row on the list box's WM_DRAWITEM request.
void draw_grid_row(const DRAWITEMSTRUCT* item);
