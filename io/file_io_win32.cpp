// Win32 files, UTF-8 paths made UTF-16: CreateFileW/GetFileSizeEx/ReadFile under the one
// reader, a temporary from GetTempFileNameW beside the target, FlushFileBuffers, MoveFileExW.
#include "io/file_io.h"
#include "io/file_io_platform.h"
#include "io/interrupted_write.h"
#include <windows.h>
#include <cstdio>
#include <cstring>

namespace {

constexpr int WIDE_PATH_MAX = FILE_PATH_MAX;

IoResult ok() { return {IO_OK, 0, 0, 0, IO_AT_OPEN}; }
IoResult failed(DWORD error) { return {IO_FAILED, int(error), 0, 0, IO_AT_OPEN}; }

bool to_wide(const char* utf8, wchar_t (&wide)[WIDE_PATH_MAX])
{
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, wide, WIDE_PATH_MAX) != 0;
}

bool to_utf8(const wchar_t* wide, char* utf8, int size)
{
    return WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, size, nullptr, nullptr) != 0;
}

// The folder part of `path` with its last separator, or "." for the current one.
void folder_of(const wchar_t* path, wchar_t (&folder)[WIDE_PATH_MAX])
{
    const wchar_t* slash = nullptr;
    for (const wchar_t* p = path; *p; ++p)
        if (*p == L'\\' || *p == L'/' || (*p == L':' && p == path + 1))
            slash = p;
    if (!slash) {
        folder[0] = L'.';
        folder[1] = L'\0';
        return;
    }
    size_t length = size_t(slash - path) + 1;  // keep the separator: "C:\" stays a root
    std::memcpy(folder, path, length * sizeof(wchar_t));
    folder[length] = L'\0';
}

bool exists(const wchar_t* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

// Removed, then forgotten: a stop in between only finds the name gone.
void remove_temporary(SafeFile& file)
{
    wchar_t temporary[WIDE_PATH_MAX];
    if (file.temporary[0] != '\0' && to_wide(file.temporary, temporary))
        DeleteFileW(temporary);
    forget_temporary(file.temporary);
    file.temporary[0] = '\0';
}

// Makes the temporary in `folder`, opens it and has it watched, while stops are held.
IoResult open_temporary(SafeFile& file, const wchar_t* folder)
{
    // GetTempFileNameW creates the file, so the name stays ours until it is removed.
    wchar_t temporary[WIDE_PATH_MAX];
    if (GetTempFileNameW(folder, L"lcw", 0, temporary) == 0)
        return failed(GetLastError());
    if (!to_utf8(temporary, file.temporary, sizeof file.temporary)) {
        DWORD error = GetLastError();
        DeleteFileW(temporary);
        file.temporary[0] = '\0';
        return failed(error);
    }
    // A stop's handler runs on another thread while this handle is open. With
    // FILE_SHARE_DELETE its DeleteFileW succeeds at once and the file goes when
    // the handle closes as the process ends; without it the delete would fail on
    // the sharing, and closing the handle from that thread would race this one's
    // writes. FILE_FLAG_DELETE_ON_CLOSE does not fit: the commit closes the handle
    // before it moves the file. The cost: another program may delete the
    // temporary too, which the commit then reports as a failure.
    HANDLE handle = CreateFileW(temporary, GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        DeleteFileW(temporary);
        file.temporary[0] = '\0';
        return failed(error);
    }
    file.handle = intptr_t(handle);
    watch_temporary(file.temporary);
    return ok();
}

}  // namespace

// A folder does not open without FILE_FLAG_BACKUP_SEMANTICS: it fails here
// with the system's reason.
int open_for_reading(const char* path, intptr_t& handle)
{
    wchar_t wide[WIDE_PATH_MAX];
    if (!to_wide(path, wide))
        return ERROR_INVALID_NAME;
    HANDLE file = CreateFileW(wide, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                              nullptr);
    handle = intptr_t(file);
    return file == INVALID_HANDLE_VALUE ? int(GetLastError()) : 0;
}

// The whole 64-bit size: a file of 4 GiB and more must not pass on its low 32 bits.
int size_of_file(intptr_t handle, uint64_t& size)
{
    LARGE_INTEGER length = {};
    if (!GetFileSizeEx(HANDLE(handle), &length))
        return int(GetLastError());
    size = uint64_t(length.QuadPart);
    return 0;
}

// ReadFile takes at most 4 GiB - 1 at a time.
int read_bytes(intptr_t handle, uint8_t* bytes, uint64_t count)
{
    while (count > 0) {
        DWORD wanted = count > 0x80000000u ? 0x80000000u : DWORD(count);
        DWORD got = 0;
        if (!ReadFile(HANDLE(handle), bytes, wanted, &got, nullptr))
            return int(GetLastError());
        if (got != wanted)
            return ERROR_HANDLE_EOF;  // shorter than its size said: it changed while read
        bytes += got;
        count -= got;
    }
    return 0;
}

int seek_file(intptr_t handle, uint64_t offset)
{
    LARGE_INTEGER to = {};
    to.QuadPart = LONGLONG(offset);
    return SetFilePointerEx(HANDLE(handle), to, nullptr, FILE_BEGIN) ? 0 : int(GetLastError());
}

void close_file(intptr_t handle)
{
    CloseHandle(HANDLE(handle));
}

IoResult begin_safe_file(SafeFile& file, const char* target, SafeTarget how)
{
    file.handle = -1;
    file.temporary[0] = '\0';
    size_t length = std::strlen(target);
    wchar_t wide_target[WIDE_PATH_MAX];
    if (length >= sizeof file.target || !to_wide(target, wide_target))
        return failed(ERROR_INVALID_NAME);
    // A file that is there must be one this process could write in place: a read-only
    // file, a folder, or one another program holds without write sharing is refused before
    // anything is written. The sharing flags only say that this handle does not mind
    // others; it is closed at once. MoveFileExW replaces a symbolic link itself, not the
    // file behind it; with SAFE_REPLACE_ENTRY the probe too looks at the link alone.
    const DWORD link = how == SAFE_REPLACE_ENTRY ? FILE_FLAG_OPEN_REPARSE_POINT : 0;
    HANDLE probe = CreateFileW(wide_target, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | link, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
    } else {
        DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND)
            return failed(error);
    }
    std::memcpy(file.target, target, length + 1);
    wchar_t folder[WIDE_PATH_MAX];
    folder_of(wide_target, folder);
    // Stops are held from the temporary's making until it is open and watched: a
    // handler that ran in between would miss it, or delete it only for CreateFileW
    // to make it again.
    hold_stops();
    IoResult opened = open_temporary(file, folder);
    release_stops();
    return opened;
}

IoResult write_safe_file(SafeFile& file, const void* bytes, int count)
{
    DWORD error = ERROR_INVALID_HANDLE;
    if (file.handle != -1) {
        DWORD written = 0;
        if (!WriteFile(HANDLE(file.handle), bytes, DWORD(count), &written, nullptr))
            error = GetLastError();
        else if (written == DWORD(count))
            return ok();
        else
            error = ERROR_DISK_FULL;  // a short write without a failure: the volume is full
    }
    abandon_safe_file(file);
    return failed(error);
}

IoResult commit_safe_file(SafeFile& file, bool replace)
{
    if (file.handle == -1)
        return failed(ERROR_INVALID_HANDLE);
    // The data reaches the disk before the name moves to it, so a crash in
    // between leaves the old file, not an empty new one. A file system may
    // report a failed write only now, or on close.
    HANDLE handle = HANDLE(file.handle);
    file.handle = -1;
    DWORD error = FlushFileBuffers(handle) ? 0 : GetLastError();
    if (!CloseHandle(handle) && error == 0)
        error = GetLastError();
    wchar_t temporary[WIDE_PATH_MAX];
    wchar_t target[WIDE_PATH_MAX];
    if (error == 0 && (!to_wide(file.temporary, temporary) || !to_wide(file.target, target)))
        error = ERROR_INVALID_NAME;
    // Without MOVEFILE_REPLACE_EXISTING the move itself refuses a taken name.
    DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (error == 0 && !MoveFileExW(temporary, target, flags))
        error = GetLastError();
    if (error != 0) {
        remove_temporary(file);
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
            return {IO_TARGET_EXISTS, int(error), 0, 0, IO_AT_OPEN};
        return failed(error);
    }
    // A stop from here on finds no temporary to remove: the target is the new file.
    forget_temporary(file.temporary);
    file.temporary[0] = '\0';
    return ok();
}

void abandon_safe_file(SafeFile& file)
{
    if (file.handle != -1) {
        CloseHandle(HANDLE(file.handle));
        file.handle = -1;
    }
    remove_temporary(file);
}

bool path_exists(const char* path)
{
    wchar_t wide[WIDE_PATH_MAX];
    return to_wide(path, wide) && exists(wide);
}

namespace {

// The volume and file index that identify an open file; false when it cannot be opened.
bool file_identity(const char* path, BY_HANDLE_FILE_INFORMATION& info)
{
    wchar_t wide[WIDE_PATH_MAX];
    if (!to_wide(path, wide))
        return false;
    // No access asked for: only the file's information is read, whoever holds it.
    HANDLE file = CreateFileW(wide, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool known = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    return known;
}

}  // namespace

bool same_file(const char* a, const char* b)
{
    BY_HANDLE_FILE_INFORMATION first, second;
    return file_identity(a, first) && file_identity(b, second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

IoResult make_folder(const char* path)
{
    wchar_t wide[WIDE_PATH_MAX];
    if (!to_wide(path, wide))
        return failed(ERROR_INVALID_NAME);
    if (CreateDirectoryW(wide, nullptr))
        return ok();
    DWORD error = GetLastError();
    DWORD attributes = GetFileAttributesW(wide);
    if (error == ERROR_ALREADY_EXISTS && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return ok();
    return failed(error == ERROR_ALREADY_EXISTS ? ERROR_DIRECTORY : error);
}

const char* system_error_text(int error, char (&text)[ERROR_TEXT_BUFFER])
{
    wchar_t wide[ERROR_TEXT_BUFFER];
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, DWORD(error), 0, wide,
                             ERROR_TEXT_BUFFER, nullptr);
    // The system's messages end with a line break.
    while (n > 0 && (wide[n - 1] == L'\r' || wide[n - 1] == L'\n' || wide[n - 1] == L' '))
        --n;
    wide[n] = L'\0';
    if (n == 0 || !to_utf8(wide, text, ERROR_TEXT_BUFFER))
        std::snprintf(text, sizeof text, "error %lu", static_cast<unsigned long>(DWORD(error)));
    return text;
}
