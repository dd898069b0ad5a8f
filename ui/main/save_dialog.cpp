// The shared save dialog.
#include "ui/main/save_dialog.h"
#include <commdlg.h>
#include "ui/main/program_state.h"

bool ask_save_path(char (&path)[MAX_PATH], const char* filter, const char* default_extension)
{
    path[0] = '\0';
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof(OPENFILENAMEA);
    dialog.hwndOwner = main_window.main_dialog;
    dialog.lpstrFilter = filter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrDefExt = default_extension;
    dialog.Flags = SAVE_DIALOG_FLAGS;
    return GetSaveFileNameA(&dialog) != 0;
}
