// POSIX files: open/fstat/read under the one reader, mkstemp beside the target,
// fsync, rename.
#include "io/file_io.h"
#include "io/file_io_platform.h"
#include "io/interrupted_write.h"
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

IoResult ok() { return {IO_OK, 0, 0, 0, IO_AT_OPEN}; }
IoResult failed(int error) { return {IO_FAILED, error, 0, 0, IO_AT_OPEN}; }

// The folder part of `path` with its last separator, or "" for the current one.
size_t folder_length(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? size_t(slash - path) + 1 : 0;
}

// mkstemp makes the file for this user only; the export gets the mode any new file would get.
mode_t new_file_mode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The rename itself reaches the disk only with its folder.
void sync_folder(const char* target)
{
    char folder[FILE_PATH_MAX];
    size_t n = folder_length(target);
    std::memcpy(folder, n ? target : ".", n ? n : 1);
    folder[n ? n : 1] = '\0';
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Removed, then forgotten: a stop in between only finds the name gone.
void remove_temporary(SafeFile& file)
{
    unlink(file.temporary);
    forget_temporary(file.temporary);
    file.temporary[0] = '\0';
}

}  // namespace

int open_for_reading(const char* path, intptr_t& handle)
{
    handle = open(path, O_RDONLY | O_CLOEXEC);
    return handle < 0 ? errno : 0;
}

// A folder opens for reading on Linux; reading it would fail only later.
int size_of_file(intptr_t handle, uint64_t& size)
{
    struct stat status;
    if (fstat(int(handle), &status) != 0)
        return errno;
    if (S_ISDIR(status.st_mode))
        return EISDIR;
    size = uint64_t(status.st_size);
    return 0;
}

// One read takes the whole file; the loop only serves a read that the system cuts short.
int read_bytes(intptr_t handle, uint8_t* bytes, uint64_t count)
{
    uint64_t got = 0;
    while (got < count) {
        ssize_t n = read(int(handle), bytes + got, size_t(count - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;  // shorter than its size said: it changed while read
        got += uint64_t(n);
    }
    return 0;
}

int seek_file(intptr_t handle, uint64_t offset)
{
    if (offset > uint64_t(INT64_MAX))
        return EINVAL;
    return lseek(int(handle), off_t(offset), SEEK_SET) < 0 ? errno : 0;
}

void close_file(intptr_t handle)
{
    close(int(handle));
}

IoResult begin_safe_file(SafeFile& file, const char* target, SafeTarget how)
{
    file.handle = -1;
    file.temporary[0] = '\0';
    // A file that is there is replaced where it really lies, with its own permissions, and
    // only when it could be written in place: a cartridge reached through a symbolic link
    // stays behind its link, and a file made read-only stays as it is, although a rename
    // in a writable folder would replace it all the same. A folder is refused at once.
    // SAFE_REPLACE_ENTRY looks at the entry itself: a link is replaced by a new file.
    char real_target[PATH_MAX];
    struct stat existing;
    const bool follow = how == SAFE_FOLLOW_LINK;
    const bool replacing = (follow ? stat(target, &existing) : lstat(target, &existing)) == 0;
    const bool keep_mode = replacing && !S_ISLNK(existing.st_mode);
    if (replacing && S_ISDIR(existing.st_mode))
        return failed(EISDIR);
    if (replacing && S_ISREG(existing.st_mode)) {
        int probe = open(target, O_WRONLY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
        if (probe < 0)
            return failed(errno);
        close(probe);
        if (follow && realpath(target, real_target))
            target = real_target;
    }
    static const char NAME[] = ".loopcart-XXXXXX";
    size_t length = std::strlen(target);
    size_t folder = folder_length(target);
    if (length >= sizeof file.target || folder + sizeof NAME > sizeof file.temporary)
        return failed(ENAMETOOLONG);
    std::memcpy(file.target, target, length + 1);
    std::memcpy(file.temporary, target, folder);
    std::memcpy(file.temporary + folder, NAME, sizeof NAME);
    // A stop waits until the temporary that mkstemp makes is watched.
    hold_stops();
    int fd = mkstemp(file.temporary);
    int mkstemp_error = errno;
    if (fd >= 0)
        watch_temporary(file.temporary);
    release_stops();
    if (fd < 0) {
        file.temporary[0] = '\0';
        return failed(mkstemp_error);
    }
    file.handle = fd;
    if (fchmod(fd, keep_mode ? existing.st_mode & 07777 : new_file_mode()) != 0) {
        int error = errno;
        abandon_safe_file(file);
        return failed(error);
    }
    return ok();
}

IoResult write_safe_file(SafeFile& file, const void* bytes, int count)
{
    const char* p = static_cast<const char*>(bytes);
    size_t left = size_t(count);
    while (left > 0) {
        ssize_t n = file.handle < 0 ? -1 : write(int(file.handle), p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            int error = file.handle < 0 ? EBADF : n < 0 ? errno : EIO;
            abandon_safe_file(file);
            return failed(error);
        }
        p += n;
        left -= size_t(n);
    }
    return ok();
}

IoResult commit_safe_file(SafeFile& file, bool replace)
{
    if (file.handle < 0)
        return failed(EBADF);
    // The data reaches the disk before the name moves to it, so a crash in
    // between leaves the old file, not an empty new one. A file system may
    // report a failed write only now, or on close.
    int fd = int(file.handle);
    file.handle = -1;
    int error = fsync(fd) != 0 ? errno : 0;
    if (close(fd) != 0 && error == 0)
        error = errno;
    // rename replaces silently; checking first leaves a small window, which a
    // batch tool that refuses before writing anything can live with.
    if (error == 0 && !replace && path_exists(file.target)) {
        remove_temporary(file);
        return {IO_TARGET_EXISTS, EEXIST, 0, 0, IO_AT_OPEN};
    }
    if (error == 0 && rename(file.temporary, file.target) != 0)
        error = errno;
    if (error != 0) {
        remove_temporary(file);
        return failed(error);
    }
    // A stop from here on finds no temporary to remove: the target is the new file.
    forget_temporary(file.temporary);
    file.temporary[0] = '\0';
    sync_folder(file.target);
    return ok();
}

void abandon_safe_file(SafeFile& file)
{
    if (file.handle >= 0) {
        close(int(file.handle));
        file.handle = -1;
    }
    if (file.temporary[0] != '\0')
        remove_temporary(file);
}

bool path_exists(const char* path)
{
    struct stat status;
    return lstat(path, &status) == 0;
}

bool same_file(const char* a, const char* b)
{
    struct stat first, second;
    return stat(a, &first) == 0 && stat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

IoResult make_folder(const char* path)
{
    if (mkdir(path, 0777) == 0)
        return ok();
    int error = errno;
    struct stat status;
    if (error == EEXIST && stat(path, &status) == 0 && S_ISDIR(status.st_mode))
        return ok();
    return failed(error == EEXIST ? ENOTDIR : error);
}

const char* system_error_text(int error, char (&text)[ERROR_TEXT_BUFFER])
{
    std::snprintf(text, sizeof text, "%s", std::strerror(error));
    return text;
}
