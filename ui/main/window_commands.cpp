// The handlers of the main window's commands, one row per id of the command table.
#include "ui/main/window_commands.h"
#include <string>
#include "resources/resource_ids.h"
#include "ui/main/command_state.h"
#include "ui/main/entry_commands.h"
#include "ui/main/export_commands.h"
#include "ui/main/image_file.h"
#include "ui/main/main_dialog_model.h"
#include "ui/main/program_state.h"
#include "ui/main/tape_drop.h"
#include "ui/main/undo_commands.h"
#include "ui/main/unsaved_changes.h"
#include "ui/main/view_commands.h"
#include "ui/main/write_protect_command.h"

namespace {

// Once unsaved changes may go: a cartridge chosen is opened, a tape (.tap, .tzx) goes the
// way of a dropped one.
void open_command()
{
    std::string path;
    if (!may_discard_changes() || !ask_path_to_open(path))
        return;
    if (is_tape_file_name(path.c_str()))
        add_opened_tape(path.c_str());
    else
        open_image_path(path.c_str());
}

void save_command()
{
    save_image_file();
}

void save_in_place_command()
{
    save_image_in_place();
}

void save_file_command()
{
    export_file_data(selection.selected_file, EXPORT_FORM_RAW);
}

void save_payload_command()
{
    export_file_data(selection.selected_file, EXPORT_FORM_PAYLOAD);
}

void save_tap_command()
{
    export_tap(selection.selected_file);
}

struct CommandHandler {
    int id;
    void (*run)();
};

// Every id of WINDOW_COMMANDS, with what it runs.
constexpr CommandHandler COMMAND_HANDLERS[] = {
    {IDC_OPEN, open_command},
    {IDC_SAVE, save_command},
    {IDM_SAVE_IN_PLACE, save_in_place_command},
    {IDC_WRITE_PROTECTED, toggle_write_protect},
    {IDC_SAVE_FILE, save_file_command},
    {IDC_SAVE_PAYLOAD, save_payload_command},
    {IDC_SAVE_TAP, save_tap_command},
    {IDC_VIEW_SECTOR, view_sector},
    {IDM_VIEW_FILE, view_selected_file},
    {IDM_RENAME, rename_selected_entry},
    {IDM_DELETE, delete_selected_entry},
    {IDM_UNDO, undo_command},
    {IDM_REDO, redo_command},
};

}  // namespace

bool run_window_command(int id, CommandSource source)
{
    for (const CommandHandler& handler : COMMAND_HANDLERS) {
        if (handler.id != id)
            continue;
        if (command_runs(window_command_use(id), source))
            handler.run();
        return true;
    }
    return false;
}
