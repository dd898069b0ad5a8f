// The start of every save: a path asked for, then the safe writer begun on it.
#include "ui/main/save_command.h"
#include "ui/main/file_dialog.h"

bool begin_save(SafeWrite& write, HWND owner, const char* filter, const char* default_extension)
{
    char path[MAX_PATH];
    return ask_save_path(path, owner, filter, default_extension) && begin_safe_write(write, path, owner);
}
