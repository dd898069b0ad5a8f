// GetOpenFileNameW and GetSaveFileNameW from comdlg32, loaded on first use.
#include "ui/win32/file_dialog.h"
#include <commdlg.h>
#include "io/wide_text.h"
#include "text/file_path.h"
#include "ui/win32/system_library.h"

namespace {

using FileDialogFunction = BOOL(WINAPI*)(OPENFILENAMEW*);

// The common-dialog library comes at the first file dialog: it brings its printing layer
// along, which loaded before the window was most of what made the program start slower
// than a plain dialog. A dialog that cannot be shown is as good as a cancelled one.
bool run_file_dialog(const char* name, OPENFILENAMEW& dialog, std::string& path)
{
    auto show = system_function<FileDialogFunction>("comdlg32.dll", name);
    if (!show || show(&dialog) == 0)
        return false;
    path = utf8_text(dialog.lpstrFile);
    return !path.empty();
}

constexpr DWORD OPEN_FLAGS = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_FILEMUSTEXIST | OFN_DONTADDTORECENT;
constexpr DWORD SAVE_FLAGS = OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_NOTESTFILECREATE |
                             OFN_LONGNAMES | OFN_DONTADDTORECENT;

void prepare_file_dialog(OPENFILENAMEW& dialog, wchar_t (&name)[MAX_PATH], HWND owner, const wchar_t* filter,
                         DWORD flags)
{
    name[0] = L'\0';
    dialog = {};
    dialog.lStructSize = sizeof(OPENFILENAMEW);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name;
    dialog.nMaxFile = MAX_PATH;
    dialog.Flags = flags;
}

}  // namespace

bool ask_open_path(std::string& path, HWND owner, const wchar_t* filter)
{
    OPENFILENAMEW dialog;
    wchar_t name[MAX_PATH];
    prepare_file_dialog(dialog, name, owner, filter, OPEN_FLAGS);
    return run_file_dialog("GetOpenFileNameW", dialog, path);
}

bool ask_save_path(std::string& path, HWND owner, const wchar_t* filter, const wchar_t* default_extension,
                   const char* suggested)
{
    OPENFILENAMEW dialog;
    wchar_t name[MAX_PATH];
    prepare_file_dialog(dialog, name, owner, filter, SAVE_FLAGS);
    dialog.lpstrDefExt = default_extension;
    // The folder goes apart from the name: a name field holding a whole path shows it
    // whole, and where the dialog then opens differs between systems.
    std::wstring start = wide_text(suggested);
    size_t folder_length = folder_part_length(start.c_str(), start.size());
    std::wstring folder = start.substr(0, folder_length);
    size_t name_length = start.size() - folder_length;
    if (name_length < MAX_PATH) {
        start.copy(name, name_length, folder_length);
        name[name_length] = L'\0';
    }
    if (!folder.empty())
        dialog.lpstrInitialDir = folder.c_str();
    return run_file_dialog("GetSaveFileNameW", dialog, path);
}
