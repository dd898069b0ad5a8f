// The system calls under the one reader in file_io.cpp, one set in each of
// file_io_posix.cpp and file_io_win32.cpp. Each returns 0 or the system's error.
#pragma once
#include <cstdint>

// `path` is UTF-8. On success `handle` is open for reading.
int open_for_reading(const char* path, intptr_t& handle);
// A folder is refused here on a system that opens one for reading.
int size_of_file(intptr_t handle, uint64_t& size);
// Exactly `count` bytes: a file that ends sooner (it changed while read) is an error.
int read_bytes(intptr_t handle, uint8_t* bytes, uint64_t count);
// The next read starts `offset` bytes into the file (an archive's directory and members).
int seek_file(intptr_t handle, uint64_t offset);
void close_file(intptr_t handle);
