// The save dialog shared by every command that writes a file: "Save...", the
// three exports and "Save data...".
#pragma once
#include <windows.h>

constexpr DWORD SAVE_DIALOG_FLAGS = OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST |
                                    OFN_NOTESTFILECREATE | OFN_LONGNAMES | OFN_DONTADDTORECENT;

// Asks for a destination, owned by the main dialog and starting with no name.
// `filter` (a double-NUL-terminated pair list) and `default_extension` may be
// null. Returns false when the user cancels.
bool ask_save_path(char (&path)[MAX_PATH], const char* filter, const char* default_extension);
