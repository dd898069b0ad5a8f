// The catalogue list's right-click menu: "Save file...", "Save file payload...", "Save
// file to TAP...", "Rename..." and "Delete" for the selected file.
#pragma once
#include <windows.h>

// The menu resource with each item enabled as the selected file allows; the caller
// destroys it (DestroyMenu) after use.
HMENU load_catalogue_menu();
// WM_CONTEXTMENU from the list: the menu at `position` (screen coordinates), or below the
// selected row when the keyboard asked (-1), and then the chosen command.
void show_catalogue_menu(LPARAM position);
// One item of the menu, as choosing it does.
void run_catalogue_command(int id);
