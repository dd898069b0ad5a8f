// The details panel's name fields are narrower than the longest name a cartridge can
// hold (a name's keywords spelt out): a tooltip over each gives the whole of it.
#pragma once
#include <windows.h>

// Once, after the panel's controls exist.
void create_panel_tooltips(HWND dialog);
// The tooltip of `field` (the panel's cartridge or file name) says `text`.
void set_panel_tooltip(HWND field, const char* text);
// The tooltip window, for the tests.
HWND panel_tooltip_window();
