// "Recent cartridges" in the main window's system menu (Alt+Space, T, then the number):
// the last ten cartridges opened or saved, kept between runs in the settings.
#pragma once
#include <windows.h>
#include <string>

// Read from the settings and put in the menu: once, when the window is made.
void create_recent_menu(HWND dialog);
// After a cartridge was opened from, or saved to, `path` (UTF-8).
void note_recent_file(const char* path);
// A command of the menu: false for any other. `chosen` is the cartridge to open, or empty
// when it is no longer there, which has been said and taken off.
bool recent_file_command(WPARAM command, std::string& chosen);
