// "About Loopcart..." in the main window's system menu, and the box it opens.
#pragma once
#include <windows.h>

// Appends a separator and the item to the dialog's system menu.
void add_about_item(HWND dialog);
// A WM_SYSCOMMAND of `dialog`: shows the box, owned by the dialog and with the icon of
// its instance, and says true when it is the item's, false otherwise (the dialog manager
// then carries out the system's own command).
bool about_command(HWND dialog, WPARAM wparam);
