// The table of the main window's commands and the rules it names, each a plain function
// of the program's state records.
#include "ui/main/window_commands_model.h"
#include "export/file_export.h"
#include "resources/resource_ids.h"

namespace {

CommandUse allowed_if(bool condition)
{
    return condition ? COMMAND_ALLOWED : COMMAND_UNAVAILABLE;
}

CommandUse always(const CommandContext&)
{
    return COMMAND_ALLOWED;
}

// A loaded file (kept so that a copy can be saved under a new name) or unsaved changes.
CommandUse something_to_save(const CommandContext& c)
{
    return allowed_if(c.has_file || c.image_modified);
}

// Any entry: streams and damaged ones too.
CommandUse entry_selected(const CommandContext& c)
{
    return allowed_if(c.selected_file != -1);
}

// A file whose payload can go out, as export_verdict says, damaged or not. The TAP
// command is offered with the payload: for a file too big for a TAP it says why.
CommandUse payload_selected(const CommandContext& c)
{
    return allowed_if(export_verdict(c.image, c.catalogue, c.selected_file, EXPORT_FORM_PAYLOAD, true) ==
                      EXPORT_ALLOWED);
}

CommandUse sector_selected(const CommandContext& c)
{
    return allowed_if(c.selected_sector != -1);
}

// Any entry, unless the cartridge is write-protected.
CommandUse entry_changeable(const CommandContext& c)
{
    if (c.selected_file == -1)
        return COMMAND_UNAVAILABLE;
    return write_protect(c.image) == 0 ? COMMAND_ALLOWED : COMMAND_REFUSED;
}

CommandUse undo_possible(const CommandContext& c)
{
    return allowed_if(c.can_undo);
}

CommandUse redo_possible(const CommandContext& c)
{
    return allowed_if(c.can_redo);
}

}  // namespace

const WindowCommand WINDOW_COMMANDS[] = {
    {IDC_OPEN, always},
    {IDC_SAVE, something_to_save},
    {IDM_SAVE_IN_PLACE, something_to_save},
    {IDC_WRITE_PROTECTED, always},
    {IDC_SAVE_FILE, entry_selected},
    {IDC_SAVE_PAYLOAD, payload_selected},
    {IDC_SAVE_TAP, payload_selected},
    {IDC_VIEW_SECTOR, sector_selected},
    {IDM_VIEW_FILE, entry_selected},
    {IDM_RENAME, entry_changeable},
    {IDM_DELETE, entry_changeable},
    // Also on a write-protected cartridge: the protection may be the change to undo.
    {IDM_UNDO, undo_possible},
    {IDM_REDO, redo_possible},
};
const int WINDOW_COMMAND_COUNT = int(sizeof WINDOW_COMMANDS / sizeof WINDOW_COMMANDS[0]);

CommandUse command_use(int id, const CommandContext& context)
{
    for (const WindowCommand& command : WINDOW_COMMANDS)
        if (command.id == id)
            return command.use(context);
    return COMMAND_UNAVAILABLE;
}
