// The main window's size: grown at initialisation to make room for the map and the
// status bar, then laid out anew at each WM_SIZE by window_layout_model.h, and never
// made smaller than at the start.
#pragma once
#include <windows.h>

// Dialog initialisation, after the status bar and the map window exist: measures the
// template and grows the window to its smallest size, which lays it out.
void grow_main_window(HWND dialog);
// WM_SIZE: the list, the button row, the map and the status bar to their places.
void lay_out_main_window(HWND dialog, WPARAM size_kind);
// WM_GETMINMAXINFO: the window's size after initialisation is its smallest.
void limit_main_window_size(MINMAXINFO* limits);
// The smallest window size in pixels, frame included; 0 x 0 before initialisation.
SIZE smallest_main_window();
