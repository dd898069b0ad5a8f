// The start of every save: a path asked for, then the safe writer begun on it.
#include "ui/win32/save_command.h"
#include "ui/win32/file_dialog.h"

bool begin_save(SafeWrite& write, HWND owner, const wchar_t* filter, const wchar_t* default_extension,
                const char* suggested)
{
    std::string path;
    return ask_save_path(path, owner, filter, default_extension, suggested) &&
           begin_safe_write(write, path.c_str(), owner);
}
