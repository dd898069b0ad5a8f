// The program's icon on a window: its title bar and the task switcher.
#pragma once
#include <windows.h>

// Gives `window` the icon of the instance that made it, at the system's small and large icon sizes (WM_SETICON).
void show_program_icon(HWND window);
