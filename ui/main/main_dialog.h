// The main dialog (resource 1000): the start-up steps before it exists, its
// creation, and its procedure, which hands each command to the code that does it.
#pragma once
#include <windows.h>

// Start-up before the dialog: keeps the instance, initialises the list view
// class, reads the screen resolution (120 when the screen cannot be asked)
// and derives the map's cell size.
void prepare_main_window(HINSTANCE instance);
// Creates the modeless main dialog; null when it cannot be created. The map's
// pixel buffer failing at initialisation posts the quit message instead. The program
// opens it at the size and place of its last run (window_placement.h); tests, at the
// template's.
HWND create_main_dialog(bool at_remembered_place = false);
INT_PTR CALLBACK main_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
