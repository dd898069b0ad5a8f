// Splitting a file path into its folder and its name, for paths of either
// character width. Platform-free.
#pragma once
#include <cstddef>

// True when the path's name ends in `extension` (".tap"), letters compared without regard
// to case, as Windows names them.
template <typename Char>
bool has_extension(const Char* path, size_t length, const char* extension)
{
    size_t wanted = 0;
    while (extension[wanted] != '\0')
        ++wanted;
    if (length < wanted)
        return false;
    auto lower = [](int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    for (size_t i = 0; i < wanted; ++i)
        if (lower(int(path[length - wanted + i])) != lower(int(static_cast<unsigned char>(extension[i]))))
            return false;
    return true;
}

// The length of the folder part of `path` (its first `length` characters),
// the last separator included so that "C:\" stays a root; 0 for a bare name.
// Both '\' and '/' separate, as Windows takes either.
template <typename Char>
size_t folder_part_length(const Char* path, size_t length)
{
    while (length > 0 && path[length - 1] != Char('\\') && path[length - 1] != Char('/'))
        --length;
    return length;
}
