// The window's side of the safe writer: each failure told in the window's box, a path in
// it as the file system spells it.
#include "ui/win32/safe_write.h"
#include <cstring>
#include "ui/win32/message_boxes.h"

namespace {

void show_write_failed(const SafeWrite& write)
{
    message_box(write.owner, SAVE_WRITE_FAILED_TEXT, nullptr, MB_ICONERROR | MB_TASKMODAL);
}

}  // namespace

bool begin_safe_write(SafeWrite& write, const char* destination, HWND owner)
{
    write.owner = owner;
    write.file.handle = -1;
    write.file.temporary[0] = '\0';
    size_t length = std::strlen(destination);
    bool fits = length < FILE_PATH_MAX;
    std::memcpy(write.destination, destination, fits ? length + 1 : 1);
    write.destination[fits ? length : 0] = '\0';
    if (!fits || begin_safe_file(write.file, destination).status != IO_OK) {
        show_path_box(owner, destination, SAVE_OPEN_FAILED_CAPTION, MB_ICONERROR);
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
