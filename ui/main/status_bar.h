// The status bar at the foot of the main window: the cartridge's counts and the selected
// entry's sectors, worded by status_bar_model.h, each part as wide as its text.
#pragma once
#include <windows.h>

// Dialog initialisation: the bar along the bottom of the client area, kept in
// main_window.status_bar; empty until a cartridge is open.
void create_status_bar(HWND dialog);
// Every part anew, from the catalogue and the Selection: after each build and each
// change of the selected file (the map's catch-up calls it).
void show_status();
// The bar follows its parent's new size, its last part taking the width the others leave.
void fit_status_bar();
// Its height in pixels; 0 without a bar.
int status_bar_height();
