// The single instances of the program-wide records.
#include "ui/main/program_state.h"

CartridgeImage cartridge_image;
Catalogue catalogue;
Selection selection = {-1, -1};
bool image_modified = false;
MainWindow main_window = {};
char name_text[NAME_TEXT_BUFFER];
