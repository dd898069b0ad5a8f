// The platform's files for the front ends: an MDR file read whole into the
// one image, files written through a temporary beside their target, folders,
// and the system's words for an error. Paths are UTF-8 on every platform.
#pragma once
#include <cstdint>
#include "image/cartridge_image.h"

constexpr int FILE_PATH_MAX = 4096;  // bytes of UTF-8, with the terminator
constexpr int ERROR_TEXT_BUFFER = 256;

// With IO_FAILED from a reader: the step that failed. A file that could not be opened is
// told apart from one that opened but could not be sized or read.
enum IoStep { IO_AT_OPEN, IO_AT_SIZE, IO_AT_READ };

enum IoStatus {
    IO_OK,
    IO_FAILED,          // `error` says why
    IO_NOT_MDR,         // the size is no MDR image's
    IO_TOO_MANY_SECTORS,
    IO_TARGET_EXISTS,   // a commit that was not to replace found its target taken
    IO_TOO_LARGE,       // read_input_file: more bytes than the room given, with file_size
};

struct IoResult {
    IoStatus status;
    int error;           // errno, or GetLastError() on Windows, with IO_FAILED
    uint64_t file_size;  // with IO_NOT_MDR
    int sector_count;    // with IO_OK from a read, and with IO_TOO_MANY_SECTORS
    IoStep step;         // with IO_FAILED from a reader; IO_AT_SIZE with a refused size
};

// One open, one size query, the size test, one read of the whole image into
// `image` (sector_count set), close. A failure before the read (IO_AT_OPEN,
// IO_AT_SIZE, a refused size) leaves `image` as it was; after it (IO_AT_READ)
// `image` may hold anything.
IoResult read_cartridge_file(const char* path, CartridgeImage& image);
// The size test as read_cartridge_file reports it: IO_OK with the sector count, or the refusal.
IoResult cartridge_file_size(uint64_t file_size);

// A dump to merge, which may be cut short: its whole sectors (check_dump_size)
// read into `image` and the write-protect byte after them when the file has
// one; write_protect reads 0 when it has none. Bytes past them are not read.
// IO_TOO_MANY_SECTORS with the whole sectors' count, or the steps of
// read_cartridge_file.
IoResult read_dump_file(const char* path, CartridgeImage& image);

// A whole file of any kind (a TAP, the bytes of a stream) read into `bytes`,
// which has room for `capacity`; `count` becomes its size. A larger file is
// not read: IO_TOO_LARGE with its file_size. The same steps as read_cartridge_file.
IoResult read_input_file(const char* path, uint8_t* bytes, uint64_t capacity, uint64_t& count);

// A file being written: a temporary beside the target, created by
// begin_safe_file, which replaces the target only on commit_safe_file. Every
// failure removes the temporary, so a failed write leaves the target as it was
// and nothing beside it.
struct SafeFile {
    intptr_t handle;  // file descriptor or HANDLE of the temporary; -1 when none is open
    char temporary[FILE_PATH_MAX];
    char target[FILE_PATH_MAX];
};

// What the commit replaces when the target is a symbolic link: the file behind it (a
// cartridge named by the user stays behind its link; POSIX only, Windows replaces a link
// itself either way), or the link itself (a file written into a folder never reaches
// outside it through a link found there).
enum SafeTarget { SAFE_FOLLOW_LINK, SAFE_REPLACE_ENTRY };

// Refuses, before anything is written, a target that is there but could not be written
// in place: a folder, a read-only file, one held without write sharing (Windows).
IoResult begin_safe_file(SafeFile& file, const char* target, SafeTarget how = SAFE_FOLLOW_LINK);
IoResult write_safe_file(SafeFile& file, const void* bytes, int count);
// Flushes the temporary to the disk, closes it and moves it onto the target;
// without `replace` an existing target is left alone (IO_TARGET_EXISTS).
IoResult commit_safe_file(SafeFile& file, bool replace);
// The temporary of `from`, written so far, closed and copied from its start
// into `to`, then removed either way: a spool for a part of a file that must
// come after one made last. A failure abandons `to` as write_safe_file does.
IoResult append_temporary(SafeFile& from, SafeFile& to);
// Closes and removes the temporary; nothing happens when none is open.
void abandon_safe_file(SafeFile& file);

// Anything there by that name: a file, a folder or another entry.
bool path_exists(const char* path);
// True when both paths name one existing file, by whatever route.
bool same_file(const char* a, const char* b);
// Makes the folder unless a folder of that name is there already.
IoResult make_folder(const char* path);
// The same, with every missing folder above it.
IoResult make_folders(const char* path);

// The system's words for `error`, one line without a line break.
const char* system_error_text(int error, char (&text)[ERROR_TEXT_BUFFER]);
