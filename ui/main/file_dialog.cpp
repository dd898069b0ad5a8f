// GetOpenFileNameA and GetSaveFileNameA from comdlg32, loaded on first use.
#include "ui/main/file_dialog.h"
#include <commdlg.h>
#include "ui/main/program_state.h"
#include "ui/main/system_library.h"

namespace {

using FileDialogFunction = BOOL(WINAPI*)(OPENFILENAMEA*);

// The common-dialog library comes at the first file dialog: it brings its printing layer
// along, which loaded before the window was most of what made the program start slower
// than a plain dialog. A dialog that cannot be shown is as good as a cancelled one.
bool run_file_dialog(const char* name, OPENFILENAMEA& dialog)
{
    auto show = system_function<FileDialogFunction>("comdlg32.dll", name);
    return show && show(&dialog) != 0;
}

constexpr DWORD OPEN_FLAGS = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_FILEMUSTEXIST | OFN_DONTADDTORECENT;
constexpr DWORD SAVE_FLAGS = OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_NOTESTFILECREATE |
                             OFN_LONGNAMES | OFN_DONTADDTORECENT;

void prepare_file_dialog(OPENFILENAMEA& dialog, char (&path)[MAX_PATH], HWND owner, const char* filter,
                         DWORD flags)
{
    path[0] = '\0';
    dialog = {};
    dialog.lStructSize = sizeof(OPENFILENAMEA);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path;
    dialog.nMaxFile = MAX_PATH;
    dialog.Flags = flags;
}

}  // namespace

bool ask_open_path(char (&path)[MAX_PATH], const char* filter)
{
    OPENFILENAMEA dialog;
    prepare_file_dialog(dialog, path, main_window.main_dialog, filter, OPEN_FLAGS);
    return run_file_dialog("GetOpenFileNameA", dialog);
}

bool ask_save_path(char (&path)[MAX_PATH], HWND owner, const char* filter, const char* default_extension)
{
    OPENFILENAMEA dialog;
    prepare_file_dialog(dialog, path, owner, filter, SAVE_FLAGS);
    dialog.lpstrDefExt = default_extension;
    return run_file_dialog("GetSaveFileNameA", dialog);
}
