// Writing a file from the window without putting the file it replaces at risk, through
// the program's one safe writer (io/file_io.h: a temporary file beside the destination,
// which replaces it only when complete), with the window's message boxes.
#pragma once
#include <windows.h>
#include "io/file_io.h"

constexpr const char SAVE_OPEN_FAILED_CAPTION[] = "Error: cannot open file for saving!";
constexpr const char SAVE_WRITE_FAILED_TEXT[] = "Cannot write to file!";

struct SafeWrite {
    HWND owner;                  // of every message box: the window whose command writes
    char destination[FILE_PATH_MAX];  // as the user named it (UTF-8), for the boxes
    SafeFile file;               // the temporary beside it; handle -1 when none is open
};

// Checks that the destination (UTF-8) could be written and creates the temporary file.
// On failure shows the box whose text is the path and whose caption is
// "Error: cannot open file for saving!", and returns false with nothing open.
// `owner` owns this box and every later one of this write.
bool begin_safe_write(SafeWrite& write, const char* destination, HWND owner);
// One write of the whole block. On failure shows "Cannot write to file!", removes the
// temporary file and returns false.
bool write_safe_block(SafeWrite& write, const void* bytes, DWORD count);
// Puts the temporary file in the destination's place. On failure shows "Cannot write to
// file!", removes the temporary file and returns false; the destination is then as it was.
bool commit_safe_write(SafeWrite& write);
// Closes and removes the temporary file without a message; the destination is as it
// was. Does nothing when nothing is open.
void abandon_safe_write(SafeWrite& write);
