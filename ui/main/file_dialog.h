// The file dialogs: "Open..." and the save dialog shared by every command
// that writes a file ("Save...", the three exports, "Save data...").
#pragma once
#include <windows.h>
#include <commdlg.h>
#include "ui/main/safe_write.h"

constexpr DWORD SAVE_DIALOG_FLAGS = OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST |
                                    OFN_NOTESTFILECREATE | OFN_LONGNAMES | OFN_DONTADDTORECENT;

// Fills `dialog` for a dialog owned by the main dialog that starts with no
// name. `filter` is a double-NUL-terminated pair list, or null.
void prepare_file_dialog(OPENFILENAMEA& dialog, char (&path)[MAX_PATH], const char* filter, DWORD flags);


// Every save command starts so: asks for a destination (`filter` and
// `default_extension` may be null), then opens the safe write to it. False
// when the user cancels or the file cannot be created (the safe writer has
// then said so).
bool begin_save(SafeWrite& write, const char* filter, const char* default_extension);
