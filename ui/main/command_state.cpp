// The rules of the command table over the program's records, and the buttons that follow them.
#include "ui/main/command_state.h"
#include "ui/main/program_state.h"
#include "ui/win32/control_state.h"

CommandContext command_context()
{
    return {cartridge_image,          catalogue,     selection.selected_file,
            selection.selected_sector, image_path[0] != '\0', image_modified,
            can_undo(undo_history),    can_redo(undo_history)};
}

CommandUse window_command_use(int id)
{
    return command_use(id, command_context());
}

void show_command_button(int id)
{
    enable_control(GetDlgItem(main_window.main_dialog, id), window_command_use(id) == COMMAND_ALLOWED);
}
