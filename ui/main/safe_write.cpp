// The window's side of the safe writer: its ANSI paths in UTF-8, and each failure told in
// the window's box.
#include "ui/main/safe_write.h"
#include <cstring>
#include "ui/main/ansi_path.h"

namespace {

void show_write_failed(const SafeWrite& write)
{
    MessageBoxA(write.owner, SAVE_WRITE_FAILED_TEXT, nullptr, MB_ICONERROR | MB_TASKMODAL);
}

}  // namespace

bool begin_safe_write(SafeWrite& write, const char* destination, HWND owner)
{
    write.owner = owner;
    write.file.handle = -1;
    write.file.temporary[0] = '\0';
    size_t length = std::strlen(destination);
    bool fits = length < MAX_PATH;
    std::memcpy(write.destination, destination, fits ? length + 1 : 1);
    write.destination[fits ? length : 0] = '\0';
    char utf8[FILE_PATH_MAX];
    if (!fits || !ansi_to_utf8(destination, utf8) || begin_safe_file(write.file, utf8).status != IO_OK) {
        MessageBoxA(owner, destination, SAVE_OPEN_FAILED_CAPTION, MB_ICONERROR | MB_TASKMODAL);
        return false;
    }
    return true;
}

bool write_safe_block(SafeWrite& write, const void* bytes, DWORD count)
{
    if (write_safe_file(write.file, bytes, int(count)).status == IO_OK)
        return true;
    show_write_failed(write);
    return false;
}

bool commit_safe_write(SafeWrite& write)
{
    if (commit_safe_file(write.file, true).status == IO_OK)
        return true;
    show_write_failed(write);
    return false;
}

void abandon_safe_write(SafeWrite& write)
{
    abandon_safe_file(write.file);
}
