// The common file dialogs: "Open..." and the one save dialog that every command
// writing a file shares. Each starts with no name.
#pragma once
#include <windows.h>

// Asks for an existing file; false when the user cancels. `filter` is a
// double-NUL-terminated pair list.
bool ask_open_path(char (&path)[MAX_PATH], const char* filter);
// Asks for a destination, offering to overwrite, in a dialog owned by `owner` (the
// window whose command saves); `filter` and `default_extension` may be null. False
// when the user cancels.
bool ask_save_path(char (&path)[MAX_PATH], HWND owner, const char* filter, const char* default_extension);
