// The checks before anything is written, the temporary file beside the destination,
// and the single move that replaces it.
#include "ui/main/safe_write.h"
#include <cstring>
#include "text/file_path.h"

namespace {

void show_write_failed(const SafeWrite& write)
{
    MessageBoxA(write.owner, SAVE_WRITE_FAILED_TEXT, nullptr, MB_ICONERROR | MB_TASKMODAL);
}

// The temporary file must lie in the destination's folder: only a move within
// one volume can replace the destination in a single step.
bool destination_folder(const char* destination, char (&folder)[MAX_PATH])
{
    size_t length = folder_part_length(destination, std::strlen(destination));
    if (length == 0) {
        std::strcpy(folder, ".");
        return true;
    }
    if (length >= MAX_PATH)
        return false;
    std::memcpy(folder, destination, length);
    folder[length] = '\0';
    return true;
}

// An existing destination that could not be opened for writing (read-only,
// a folder, held by another program without write sharing) is refused before
// anything is written, as creating it in place would have been. The sharing
// flags only say that this handle does not mind others; it is closed at once.
bool destination_writable(const char* destination)
{
    HANDLE probe = CreateFileA(destination, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
        return true;
    }
    return GetLastError() == ERROR_FILE_NOT_FOUND;
}

bool create_temporary(SafeWrite& write)
{
    char folder[MAX_PATH];
    if (!destination_folder(write.destination, folder))
        return false;
    // GetTempFileNameA creates the file, so the name stays ours until it is removed.
    if (GetTempFileNameA(folder, "lcw", 0, write.temporary) == 0)
        return false;
    write.file = CreateFileA(write.temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
    if (write.file == INVALID_HANDLE_VALUE) {
        DeleteFileA(write.temporary);
        return false;
    }
    return true;
}

}  // namespace

bool begin_safe_write(SafeWrite& write, const char* destination, HWND owner)
{
    write.owner = owner;
    write.file = INVALID_HANDLE_VALUE;
    write.temporary[0] = '\0';
    size_t length = std::strlen(destination);
    bool fits = length < MAX_PATH;
    if (fits)
        std::memcpy(write.destination, destination, length + 1);
    else
        write.destination[0] = '\0';
    if (!fits || !destination_writable(destination) || !create_temporary(write)) {
        MessageBoxA(owner, destination, SAVE_OPEN_FAILED_CAPTION, MB_ICONERROR | MB_TASKMODAL);
        return false;
    }
    return true;
}

bool write_safe_block(SafeWrite& write, const void* bytes, DWORD count)
{
    DWORD written = 0;
    if (write.file != INVALID_HANDLE_VALUE && WriteFile(write.file, bytes, count, &written, nullptr) &&
        written == count)
        return true;
    abandon_safe_write(write);
    show_write_failed(write);
    return false;
}

bool commit_safe_write(SafeWrite& write)
{
    if (write.file == INVALID_HANDLE_VALUE) {
        show_write_failed(write);
        return false;
    }
    // The data reaches the disk before the name moves to it, so a crash in
    // between leaves the old file, not an empty new one. A file system may
    // report a failed write only now, or when the file is closed.
    bool flushed = FlushFileBuffers(write.file) != 0;
    bool closed = CloseHandle(write.file) != 0;
    write.file = INVALID_HANDLE_VALUE;
    if (flushed && closed && MoveFileExA(write.temporary, write.destination,
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        write.temporary[0] = '\0';
        return true;
    }
    DeleteFileA(write.temporary);
    write.temporary[0] = '\0';
    show_write_failed(write);
    return false;
}

void abandon_safe_write(SafeWrite& write)
{
    if (write.file != INVALID_HANDLE_VALUE) {
        CloseHandle(write.file);
        write.file = INVALID_HANDLE_VALUE;
    }
    if (write.temporary[0] != '\0') {
        DeleteFileA(write.temporary);
        write.temporary[0] = '\0';
    }
}
