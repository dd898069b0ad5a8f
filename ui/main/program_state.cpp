// The single instance of each program-wide record, and its start-up value, written once:
// set when the program starts and again by the reset.
#include "ui/main/program_state.h"
#include <cstring>

CartridgeImage cartridge_image;
Catalogue catalogue;
bool image_modified;
UndoHistory undo_history;
std::vector<std::string> recent_files;
char image_path[IMAGE_PATH_BUFFER];

Selection selection;
int last_sort_column;
bool list_notifications_enabled;

MapState sector_map_state;
PanelFlags panel_flags;
bool details_cleared;

MainWindow main_window;
HFONT map_label_font;
WNDPROC write_protected_procedure;
char name_text[NAME_TEXT_BUFFER];

namespace {

// The one place of every plain record's start-up value, those of the Data window's and the
// Spectrum font's rooms included. Resources must have been released first.
void set_start_values()
{
    std::memset(&cartridge_image, 0, sizeof cartridge_image);
    std::memset(&catalogue, 0, sizeof catalogue);
    std::memset(edit_copy, 0, sizeof edit_copy);
    image_modified = false;
    end_history(undo_history);
    recent_files.clear();
    std::memset(image_path, 0, sizeof image_path);

    selection = {-1, -1};
    hex_grid = {};
    last_sort_column = 0;
    list_notifications_enabled = true;

    sector_map_state = {-1, -1, {}, nullptr};
    panel_flags = {};
    details_cleared = true;

    main_window = {};
    map_label_font = nullptr;
    spectrum_font = nullptr;
    spectrum_cell = {};
    write_protected_procedure = nullptr;
    std::memset(name_text, 0, sizeof name_text);
}

// Gives the records above their start-up values when the program starts: defined after
// them in this file, it is constructed after them.
struct StartValues {
    StartValues() { set_start_values(); }
} start_values;

}  // namespace

void reset_program_state()
{
    if (sector_map_state.map_pixels)
        HeapFree(GetProcessHeap(), 0, sector_map_state.map_pixels);
    if (map_label_font)
        DeleteObject(map_label_font);
    release_spectrum_font();
    set_start_values();
    // Not among the plain records: holding vectors, it is constructed with its value, and
    // may be constructed after the start values are set.
    file_window_state = {};
}
