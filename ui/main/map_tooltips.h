// Tooltips over the sector map's cells (the sector's position, number and owner, asked
// afresh as the mouse moves from cell to cell) and over the list's E and T headings.
#pragma once
#include <windows.h>

// Once, after the map and the list exist.
void create_map_tooltips(HWND dialog);
// WM_NOTIFY from the tooltip: true when it asked for a map cell's text and was given it.
bool give_map_tip(const NMHDR* header);
// WM_SETCURSOR from the window under the mouse: over the map the tip follows the cell,
// over the list's headings the tools follow their columns (which the user may resize).
void follow_mouse_for_tips(HWND window);
// The tooltip window, for the tests.
HWND map_tooltip_window();
