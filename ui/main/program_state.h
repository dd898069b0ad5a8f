// Every program-wide record of the running Loopcart, one instance each, in
// three groups: the data the user edits, the interface state, and the paint
// cache; then the windows and what was made for them once. Core code takes
// these records as arguments; only the Win32 glue reads the instances. The Data
// window's, the File window's and the Spectrum font's own records live in their
// rooms (included here); reset_program_state resets them too.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>
#include "image/cartridge_image.h"
#include "ui/main/undo_history_model.h"
#include "image/catalogue.h"
#include "text/spectrum_name.h"
#include "ui/editor/hex_grid.h"
#include "ui/file/file_window.h"
#include "ui/main/details_panel_model.h"
#include "ui/main/sector_map_model.h"
#include "ui/main/unsaved_changes_model.h"
#include "ui/win32/spectrum_font.h"

// ---------------------------------------------------------------------------
// The data the user edits

extern CartridgeImage cartridge_image;
// Derived from cartridge_image by every build; read by the list, map, panel and exports.
extern Catalogue catalogue;
// The image differs from the file it came from or was last saved to.
extern bool image_modified;
// Every state of cartridge_image since it was opened, for undo and redo; which one the
// file holds decides image_modified.
extern UndoHistory undo_history;
// The cartridges opened or saved last, newest first (UTF-8 paths), as the settings keep them.
extern std::vector<std::string> recent_files;
// The file the image was loaded from (UTF-8), as the path label shows it; empty when none.
extern char image_path[IMAGE_PATH_BUFFER];

// ---------------------------------------------------------------------------
// Interface state

struct Selection {
    int selected_file;    // catalogue index, -1 for none
    int selected_sector;  // sector index, -1 for none
};
extern Selection selection;
// The list column last sorted ascending, -1 after a descending sort.
extern int last_sort_column;
// False only inside select_file_in_list, so the list's own notifications
// cannot overwrite the Selection it is setting.
extern bool list_notifications_enabled;

// ---------------------------------------------------------------------------
// Paint cache: what the screen last showed

// The map's picture and the markers of what it was computed for.
extern MapState sector_map_state;
// What the panel's sector has wrong; the label colours follow it.
extern PanelFlags panel_flags;
// The panel shows no sector: its lines are empty and the names hidden.
extern bool details_cleared;

// ---------------------------------------------------------------------------
// The windows, and what was made for them once and kept

// Handles of the main dialog and its numbered controls, fetched once at WM_INITDIALOG.
struct MainWindow {
    HINSTANCE instance;
    HWND main_dialog;
    HWND path_label;             // 1003
    HWND cartridge_label;        // 1004
    HWND catalogue_list;         // 1005
    HWND save_button;            // 1002
    HWND save_file_button;       // 1006
    HWND save_payload_button;    // 1007
    HWND save_tap_button;        // 1008
    HWND view_sector_button;     // 1011
    HWND write_protected_label;  // 1020, an owner-drawn button that looks as a label
    HWND panel[13];              // 1021..1033, indexed by id - 1021
    HWND panel_cartridge_name;   // 1009
    HWND panel_file_name;        // 1010
    HWND sector_map;
    HWND status_bar;   // along the bottom, under the map
    HACCEL keys;       // IDR_MAIN_KEYS, loaded at start-up
    int screen_dpi_x;  // 120 when the screen cannot be asked
    int screen_dpi_y;
};
extern MainWindow main_window;

// Created at the first paint with labels, sized for the cells.
extern HFONT map_label_font;
// The button's own window procedure, which "Write protected" hands on to.
extern WNDPROC write_protected_procedure;
// The one output buffer of format_spectrum_name for window texts: each
// caller hands the text to its control before the next call.
extern char name_text[NAME_TEXT_BUFFER];

// Every record back to its value at process start: the fonts and the map's
// pixels are released. The windows must be gone; start-up (prepare_main_window)
// comes next, as in a new process.
void reset_program_state();
