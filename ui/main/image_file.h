// Moving MDR images between disk and memory as the main window's commands:
// "Open...", a dropped MDR file, "Save..." and saving in place.
#pragma once
#include <string>

constexpr const char NOT_MDR_TEXT[] = "Not a MDR file!";
constexpr const char TOO_MANY_SECTORS_TEXT[] = "Too many sectors! A cartridge holds at most 254.";

// "Open..." of a known path (a dropped MDR file, the command line): reads the MDR file
// at `path` (UTF-8, at most 259 wide characters) into the image and
// rebuilds the catalogue, or shows why it cannot. A file refused before
// reading leaves the image, catalogue, Selection and image_modified as they were.
void open_image_path(const char* path);
// The open dialog of command 1001, which offers cartridges and tapes; false when cancelled.
bool ask_path_to_open(std::string& path);
// The image just made in cartridge_image shown as a cartridge that has no file yet: the
// list, the selection and the map's picture start afresh, the path label is empty.
void show_untitled_image();
// Command 1002: asks for a name, starting from the loaded file's, and writes the whole
// image there; an image with no file takes that file as its own. True when it was saved.
bool save_image_file();
// Command IDM_SAVE_IN_PLACE (Ctrl+S): writes the whole image back to the file it was
// loaded from, with no dialog; an image with no file asks for a name as save_image_file.
// True when it was saved.
bool save_image_in_place();
