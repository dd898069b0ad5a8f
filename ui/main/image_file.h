// Moving MDR images between disk and memory as the main window's commands:
// "Open...", a dropped file and "Save...", and image_modified with the path
// label and the "Save..." button that follow it.
#pragma once
#include <windows.h>
#include <shellapi.h>  // HDROP only: the functions come from shell32 at the first drop

constexpr const char OPEN_FAILED_CAPTION[] = "Warning: cannot open file!";
constexpr const char NOT_MDR_TEXT[] = "Not a MDR file!";
constexpr const char TOO_MANY_SECTORS_TEXT[] = "Too many sectors! A cartridge holds at most 254.";
constexpr const char READ_FAILED_TEXT[] = "Cannot read file!";

// The main window's boxes for a command that failed: an error in words, and a file
// that could not be opened (its path as the text).
void show_error_box(const char* text);
void show_cannot_open_box(const char* path);

// Reads the MDR file at `path` (at most 259 characters) into the image and
// rebuilds the catalogue, or shows why it cannot. A file refused before
// reading leaves the image, catalogue, Selection and image_modified as they were.
void load_image(const char* path);
// Command 1001: asks about unsaved changes, asks for a file, then load_image.
void open_image_file();
// WM_DROPFILES: TAP images (the first dropped file named .tap) have their files added to
// the open cartridge; anything else is loaded as "Open..." would, the first file only,
// after the question about unsaved changes. Releases the drop.
void load_dropped_file(HDROP drop);
// Command 1002: asks for a name and writes the whole image there. True when it was saved.
bool save_image_file();
// image_modified, the path label's colour and "Save..." change together.
void set_image_modified(bool modified);
