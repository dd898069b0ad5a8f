// The file dialogs: "Open..." and the save dialog shared by every command
// that writes a file ("Save...", the three exports, "Save data...").
#pragma once
#include <windows.h>
#include <commdlg.h>

constexpr DWORD SAVE_DIALOG_FLAGS = OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST |
                                    OFN_NOTESTFILECREATE | OFN_LONGNAMES | OFN_DONTADDTORECENT;

// Fills `dialog` for a dialog owned by the main dialog that starts with no
// name. `filter` is a double-NUL-terminated pair list, or null.
void prepare_file_dialog(OPENFILENAMEA& dialog, char (&path)[MAX_PATH], const char* filter, DWORD flags);

// Asks for a destination; `filter` and `default_extension` may be null.
// Returns false when the user cancels.
bool ask_save_path(char (&path)[MAX_PATH], const char* filter, const char* default_extension);
