// The platform-free part of the files: the size test in the words of an IoResult.
#include "io/file_io.h"
#include <cstring>

namespace {

#ifdef _WIN32
constexpr char SEPARATORS[] = "/\\";
#else
constexpr char SEPARATORS[] = "/";
#endif

}  // namespace

IoResult cartridge_file_size(uint64_t file_size)
{
    MdrSize size = check_mdr_size(file_size);
    switch (size.verdict) {
    case MDR_SIZE_OK:
        return {IO_OK, 0, file_size, size.sector_count};
    case MDR_SIZE_TOO_MANY_SECTORS:
        return {IO_TOO_MANY_SECTORS, 0, file_size, size.sector_count};
    default:
        return {IO_NOT_MDR, 0, file_size, 0};
    }
}

IoResult make_folders(const char* path)
{
    char above[FILE_PATH_MAX];
    size_t length = std::strlen(path);
    if (length >= sizeof above)
        return make_folder(path);
    std::memcpy(above, path, length + 1);
    // Each folder above, from the top; only the last answer counts, so a root, a drive
    // or a folder that is there already is no failure, and a file in the way is found
    // by the last.
    for (size_t i = 1; i < length; ++i) {
        if (!std::strchr(SEPARATORS, path[i]))
            continue;
        above[i] = '\0';
        make_folder(above);
        above[i] = path[i];
    }
    return make_folder(path);
}
