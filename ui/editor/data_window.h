// The sector editor's Data window (dialog 2000): the EditCopy of one sector, the grid's
// font, "View sector", the three views, the checksum status line, "Save data..." and the
// write-back on OK. Win32 glue; the grid's logic is in hex_grid_model.h.
#pragma once
#include <windows.h>
#include <cstdint>
#include "image/cartridge_image.h"

// The copy of one Sector that the Data window shows and edits, laid out exactly as a
// Sector; filled at every "View sector", written back only when the window ends with OK.
extern uint8_t edit_copy[SECTOR_SIZE];
// Null until the first successful load_grid_font; then kept, never deleted.
extern HFONT grid_font;

// The open Data window and the controls it works with; null while it is closed.
struct DataWindowHandles {
    HWND dialog;
    HWND list_box;           // 2005, the hex grid
    HWND ok_button;          // 1
    HWND hide_checksum_box;  // 2004 "Hide checksum byte"
    HWND status_line;        // 2007
};
extern DataWindowHandles data_window;

constexpr const char GRID_FONT_FILE[] = "cse.fon";
constexpr const char GRID_FONT_FACE[] = "Vavuved Ivizuz";
constexpr const char GRID_FONT_MISSING[] = "Unable to load font cse.fon!";

// Command 1011 of the main dialog; selection.selected_sector must be a sector index.
void view_sector();
// Registers the font file found beside the executable and creates grid_font; on failure
// shows "Unable to load font cse.fon!" and leaves grid_font null. Returns whether
// grid_font exists afterwards.
bool load_grid_font();
INT_PTR CALLBACK data_window_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// checksum_shown: 1 when the view includes its checksum byte (the box is clear), else 0.
void update_checksum_status(int checksum_shown);
// Command 2006: writes the 512 data bytes of the EditCopy to a file the user names.
void save_sector_data();
