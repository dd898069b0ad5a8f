// Splitting a file path into its folder and its name, for paths of either
// character width. Platform-free.
#pragma once
#include <cstddef>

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
