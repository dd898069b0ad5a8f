// The tooltip control a window's tools are added to: topmost, shown whether or not the
// window is active, its texts taken as they are (no & prefixes).
#pragma once
#include <windows.h>

// Owned by `owner`; null when it cannot be made (the tips are then simply absent).
HWND create_tooltip_window(HWND owner, HINSTANCE instance);
