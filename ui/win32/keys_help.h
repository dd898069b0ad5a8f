// F1 in a window (WM_HELP, which the dialog manager sends for it): a box owned by that
// window listing its keys.
#pragma once
#include <windows.h>

void show_keys_help(HWND window, const char* keys);
