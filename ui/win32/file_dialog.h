// The common file dialogs: "Open..." and the one save dialog that every command
// writing a file shares. Paths go in and come out in UTF-8.
#pragma once
#include <windows.h>
#include <string>

// Asks for an existing file in a dialog owned by `owner`; false when the user cancels. `filter` is a
// double-NUL-terminated pair list.
bool ask_open_path(std::string& path, HWND owner, const wchar_t* filter);
// Asks for a destination, offering to overwrite, in a dialog owned by `owner` (the
// window whose command saves); `filter` and `default_extension` may be null. The dialog
// starts from `suggested`: a bare name, or a whole path whose folder it opens in. False
// when the user cancels.
bool ask_save_path(std::string& path, HWND owner, const wchar_t* filter, const wchar_t* default_extension,
                   const char* suggested);
