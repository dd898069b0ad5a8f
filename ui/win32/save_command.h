// The start that every command writing a file shares ("Save...", the three exports,
// "Save data..."): the save dialog, then the safe writer.
#pragma once
#include "ui/win32/safe_write.h"

// Asks for a destination (`filter` and `default_extension` may be null), starting from
// `suggested` (UTF-8: a bare name, or a whole path whose folder the dialog opens in),
// then opens the safe write to it. False when the user cancels or the file cannot be
// created (the safe writer has then said so). `owner`, the window whose command saves,
// owns the dialog and every box: when one closes, the system enables its owner again,
// and no other window.
bool begin_save(SafeWrite& write, HWND owner, const wchar_t* filter, const wchar_t* default_extension,
                const char* suggested);
