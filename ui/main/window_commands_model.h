// The main window's commands as one table: each command's id (the resource id its button,
// menu item and key send) and the rule that says whether it can be used now. Buttons, the
// list's menu and the keys all read it; what each command runs is the table of
// window_commands.cpp, keyed by the same id. Platform-free.
//
// Adding a command: a row in WINDOW_COMMANDS with its rule (window_commands_model.cpp),
// a row in COMMAND_HANDLERS with its handler (window_commands.cpp), and the id on its
// button, menu item or key in resources/loopcart.rc.
#pragma once
#include "image/cartridge_image.h"
#include "image/catalogue.h"

// What the rules read: the program's state records, handed in so that a test makes its own.
struct CommandContext {
    const CartridgeImage& image;
    const Catalogue& catalogue;
    int selected_file;    // catalogue index, -1 for none
    int selected_sector;  // sector index, -1 for none
    bool has_file;        // the image was loaded from, or saved to, a file
    bool image_modified;
    bool can_undo;  // a change of the open cartridge to undo
    bool can_redo;  // one undone to do again
};

enum CommandUse {
    COMMAND_UNAVAILABLE,  // nothing to act on: greyed, and its key does nothing
    COMMAND_REFUSED,      // greyed, marked "Write protected" in the menu; its key runs the command, which says why
    COMMAND_ALLOWED,
};

// Where a command comes from: a control (a button, a menu item, a double click, the map's
// Enter) runs it only while it is allowed; a key of the accelerator table also runs a
// refused command, so that the command says why it refuses.
enum CommandSource {
    FROM_CONTROL,
    FROM_KEY,
};

struct WindowCommand {
    int id;  // IDC_... or IDM_... of resources/resource_ids.h
    CommandUse (*use)(const CommandContext& context);
};

extern const WindowCommand WINDOW_COMMANDS[];
extern const int WINDOW_COMMAND_COUNT;

// The rule of command `id`; COMMAND_UNAVAILABLE for an id that no row names.
CommandUse command_use(int id, const CommandContext& context);
// Whether a command that comes from `source` runs now.
constexpr bool command_runs(CommandUse use, CommandSource source)
{
    return use == COMMAND_ALLOWED || (use == COMMAND_REFUSED && source == FROM_KEY);
}
