// The main window's boxes for a command that failed: an error in words, and a file
// that could not be opened (its path as the text).
#pragma once

constexpr const char OPEN_FAILED_CAPTION[] = "Warning: cannot open file!";
constexpr const char READ_FAILED_TEXT[] = "Cannot read file!";

void show_error_box(const char* text);
void show_cannot_open_box(const char* path);
