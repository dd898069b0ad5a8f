// The main dialog without windows: which colours each static label is drawn
// in, the title, and which keys the accelerator table may take. Platform-free;
// main_dialog.cpp applies the colours to WM_CTLCOLORSTATIC.
#pragma once
#include <cstdint>
#include "ui/main/details_panel_model.h"

enum LabelColour {
    LABEL_COLOUR_DEFAULT,  // left to the dialog manager
    LABEL_COLOUR_RED,      // red text on the button face
};

// The first rule that names the control decides; a control no rule names, or
// whose rule's condition does not hold, keeps the default colours.
LabelColour label_colour(int control_id, const PanelFlags& flags, bool image_modified);

constexpr int TITLE_BUFFER = 3 * 260 + 16;  // a MAX_PATH name in UTF-8 and the rest
// What names a cartridge that has no file yet (one made from a tape), as the question
// before it is thrown away names it too.
constexpr char UNTITLED_NAME[] = "Untitled";
// "NAME.mdr - Loopcart" for the file at `path` (UTF-8, as the result), "*NAME.mdr - Loopcart" while
// it has unsaved changes, as Windows programs name their document; "Untitled - Loopcart"
// for a cartridge with no file (`has_cartridge`); "Loopcart" with neither.
const char* window_title_text(const char* path, bool has_cartridge, bool image_modified,
                              char (&text)[TITLE_BUFFER]);

// A dropped file named as a tape (.tap or .tzx, in any case) has its files
// added to the open cartridge; any other is opened.
bool is_tape_file_name(const char* path);

// Where the keyboard focus is when a key reaches the main window.
enum KeyFocus {
    KEY_FOCUS_LIST,   // the catalogue list
    KEY_FOCUS_EDIT,   // an edit control (the panel's names)
    KEY_FOCUS_OTHER,  // a button, "Write protected", the map
};
// The keys of the accelerator table that a control may have a use for itself, valued as
// their Win32 virtual-key codes.
enum SharedKey {
    SHARED_KEY_RETURN = 0x0D,  // VK_RETURN
    SHARED_KEY_DELETE = 0x2E,  // VK_DELETE
    SHARED_KEY_F2 = 0x71,      // VK_F2
};
// Whether the accelerator table may take a key pressed with the focus at `focus`: Enter
// only on the list (elsewhere it presses the focused or default button, and the map views
// its sector); Delete and F2 anywhere but in an edit control, whose keys they are; every
// other key everywhere.
bool accelerators_take_key(int virtual_key, KeyFocus focus);

// What F1 shows: the window's keys, one a line, as the README's keys table lists them.
constexpr char MAIN_WINDOW_KEYS[] =
    "Ctrl+O\tOpen a cartridge or a tape\n"
    "Ctrl+S\tSave the cartridge to its file\n"
    "Ctrl+Shift+S\tSave the cartridge under a new name\n"
    "Ctrl+Z\tUndo the last change\n"
    "Ctrl+Y\tRedo the change undone\n"
    "F2\tRename the selected file\n"
    "Del\tDelete the selected file\n"
    "Enter on the list\tView the selected file\n"
    "Arrows, Home, End on the map\tSelect another sector\n"
    "Enter on the map\tView the selected sector\n"
    "Alt+W\tWrite protection on or off\n"
    "Alt+Space, T, 1..0\tOpen a recent cartridge\n"
    "F1\tThese keys";
