// The main window's size and place kept between runs: the value "WindowPlacement" under
// HKCU\Software\Loopcart, the system's own WINDOWPLACEMENT record.
#pragma once
#include <windows.h>

// Dialog initialisation, after the window has grown and before it shows: the size, place
// and maximised state of the last run, on a monitor there is now; nothing without them.
void restore_window_placement(HWND dialog);
// The end of the run: the size and place the window would be restored to, and whether it
// was maximised.
void save_window_placement(HWND dialog);
