// The program-wide state of the running Loopcart: one instance of each record,
// defined in program_state.cpp. Core code takes these records as arguments;
// the Win32 glue reads and writes the instances.
#pragma once
#include <windows.h>
#include <cstdint>
#include "image/cartridge_image.h"
#include "image/catalogue.h"
#include "text/spectrum_name.h"

struct Selection {
    int selected_file;    // catalogue index, -1 for none
    int selected_sector;  // sector index, -1 for none
};

// Handles of the main dialog and its numbered controls, fetched once at WM_INITDIALOG.
struct MainWindow {
    HINSTANCE instance;
    HWND main_dialog;
    HWND path_label;         // 1003
    HWND cartridge_label;    // 1004
    HWND catalogue_list;     // 1005
    HWND save_button;        // 1002
    HWND save_file_button;   // 1006
    HWND save_payload_button;  // 1007
    HWND save_tap_button;    // 1008
    HWND view_sector_button;   // 1011
    HWND write_protected_label;  // 1020
    HWND panel[12];          // 1021..1032, indexed by id - 1021
    HWND panel_cartridge_name;   // 1009
    HWND panel_file_name;        // 1010
    HWND sector_map;
    int screen_dpi_x;        // 120 when the screen cannot be asked
    int screen_dpi_y;
};

extern CartridgeImage cartridge_image;
extern Catalogue catalogue;
extern Selection selection;
extern bool image_modified;
extern MainWindow main_window;
// The one shared output buffer of format_spectrum_name for window texts.
extern char name_text[NAME_TEXT_BUFFER];
