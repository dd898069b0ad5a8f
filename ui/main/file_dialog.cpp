// The file dialogs of the main dialog's commands.
#include "ui/main/file_dialog.h"
#include "ui/main/program_state.h"

void prepare_file_dialog(OPENFILENAMEA& dialog, char (&path)[MAX_PATH], const char* filter, DWORD flags)
{
    path[0] = '\0';
    dialog = {};
    dialog.lStructSize = sizeof(OPENFILENAMEA);
    dialog.hwndOwner = main_window.main_dialog;
    dialog.lpstrFilter = filter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path;
    dialog.nMaxFile = MAX_PATH;
    dialog.Flags = flags;
}


namespace {

bool ask_save_path(char (&path)[MAX_PATH], const char* filter, const char* default_extension)
{
    OPENFILENAMEA dialog;
    prepare_file_dialog(dialog, path, filter, SAVE_DIALOG_FLAGS);
    dialog.lpstrDefExt = default_extension;
    return GetSaveFileNameA(&dialog) != 0;
}

}  // namespace

bool begin_save(SafeWrite& write, const char* filter, const char* default_extension)
{
    char path[MAX_PATH];
    return ask_save_path(path, filter, default_extension) && begin_safe_write(write, path);
}
