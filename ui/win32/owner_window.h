// The window that a program's other windows and boxes belong to, as the shared rooms and
// the windows it opens are handed it: they never read the main window's state themselves.
#pragma once
#include <windows.h>

struct OwnerWindow {
    HINSTANCE instance;  // whose resources hold the dialog templates and the icon
    HWND window;         // owns the dialog or box; disabled while a modal one is open
    int screen_dpi_y;    // the screen's vertical dots per inch, for the font's height
};
