// Every message box of the program, centred on the window it belongs to
// (the system puts it mid-screen): the boxes for a command that failed, an
// error in words, a file that could not be opened (its path as the text), and
// any box whose text carries a path.
#pragma once
#include <windows.h>

constexpr const char OPEN_FAILED_CAPTION[] = "Warning: cannot open file!";
constexpr const char READ_FAILED_TEXT[] = "Cannot read file!";

// Each is task-modal and owned by `owner`, the window whose command failed.
void show_error_box(HWND owner, const char* text);
void show_cannot_open_box(HWND owner, const char* path);
// show_error_box for a text (UTF-8) that names a path.
void show_path_error_box(HWND owner, const char* text);
// A task-modal box whose text (UTF-8) names a path, shown in wide characters so that the
// path reads as the file system spells it; a null caption is the system's "Error".
int show_path_box(HWND owner, const char* text, const char* caption, UINT style);

// MessageBoxA, MessageBoxW and MessageBoxIndirectA with the box centred on its
// owner's top-level window, kept inside that window's monitor.
int message_box(HWND owner, const char* text, const char* caption, UINT style);
int message_box_wide(HWND owner, const wchar_t* text, const wchar_t* caption, UINT style);
int message_box_indirect(const MSGBOXPARAMSA& params);
