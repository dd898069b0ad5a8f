// The platform-free part of the files: the one reader (open, size, its test, read
// whole, close) over file_io_platform.h, the size test in the words of an IoResult.
#include "io/file_io.h"
#include <cstring>
#include "io/file_io_platform.h"

namespace {

#ifdef _WIN32
constexpr char SEPARATORS[] = "/\\";
#else
constexpr char SEPARATORS[] = "/";
#endif

IoResult failed_at(IoStep step, int error, uint64_t file_size) { return {IO_FAILED, error, file_size, 0, step}; }

// Opens `path`, has `accept` judge its size (an IoResult, where the bytes go and
// how many of the first are read, all unless it says fewer), reads them there
// and closes it. A refused size is returned as it is, with nothing read.
template <typename Accept>
IoResult read_whole_file(const char* path, Accept accept)
{
    intptr_t handle;
    int error = open_for_reading(path, handle);
    if (error != 0)
        return failed_at(IO_AT_OPEN, error, 0);
    uint64_t size = 0;
    error = size_of_file(handle, size);
    if (error != 0) {
        close_file(handle);
        return failed_at(IO_AT_SIZE, error, 0);
    }
    uint8_t* bytes = nullptr;
    uint64_t count = size;
    IoResult accepted = accept(size, bytes, count);
    if (accepted.status == IO_OK)
        error = read_bytes(handle, bytes, count);
    close_file(handle);
    return error != 0 ? failed_at(IO_AT_READ, error, size) : accepted;
}

}  // namespace

IoResult cartridge_file_size(uint64_t file_size)
{
    MdrSize size = check_mdr_size(file_size);
    switch (size.verdict) {
    case MDR_SIZE_OK:
        return {IO_OK, 0, file_size, size.sector_count, IO_AT_SIZE};
    case MDR_SIZE_TOO_MANY_SECTORS:
        return {IO_TOO_MANY_SECTORS, 0, file_size, size.sector_count, IO_AT_SIZE};
    default:
        return {IO_NOT_MDR, 0, file_size, 0, IO_AT_SIZE};
    }
}

IoResult read_cartridge_file(const char* path, CartridgeImage& image)
{
    return read_whole_file(path, [&](uint64_t file_size, uint8_t*& bytes, uint64_t&) {
        IoResult size = cartridge_file_size(file_size);
        if (size.status == IO_OK) {
            image.sector_count = size.sector_count;
            bytes = image.storage;
        }
        return size;
    });
}

IoResult read_dump_file(const char* path, CartridgeImage& image)
{
    return read_whole_file(path, [&](uint64_t file_size, uint8_t*& bytes, uint64_t& count) {
        const DumpSize size = check_dump_size(file_size);
        if (size.verdict != MDR_SIZE_OK)
            return IoResult{IO_TOO_MANY_SECTORS, 0, file_size, size.sector_count, IO_AT_SIZE};
        image.sector_count = size.sector_count;
        bytes = image.storage;
        count = uint64_t(SECTOR_SIZE) * uint64_t(size.sector_count) + (size.has_write_protect ? 1 : 0);
        if (!size.has_write_protect)
            image.storage[write_protect_offset(image)] = 0;
        return IoResult{IO_OK, 0, file_size, size.sector_count, IO_AT_SIZE};
    });
}

IoResult read_input_file(const char* path, uint8_t* bytes, uint64_t capacity, uint64_t& count)
{
    return read_whole_file(path, [&](uint64_t file_size, uint8_t*& into, uint64_t&) {
        count = file_size;
        into = bytes;
        IoStatus status = file_size > capacity ? IO_TOO_LARGE : IO_OK;
        return IoResult{status, 0, file_size, 0, IO_AT_SIZE};
    });
}

IoResult append_temporary(SafeFile& from, SafeFile& to)
{
    if (from.handle != -1)
        close_file(from.handle);
    from.handle = -1;
    intptr_t handle;
    uint64_t size = 0;
    int error = open_for_reading(from.temporary, handle);
    if (error == 0) {
        error = size_of_file(handle, size);
        // In pieces, so that a spool of any size costs one buffer.
        static uint8_t piece[1 << 16];
        for (uint64_t done = 0; error == 0 && done < size;) {
            const int count = int(size - done < sizeof piece ? size - done : sizeof piece);
            error = read_bytes(handle, piece, uint64_t(count));
            if (error == 0) {
                const IoResult written = write_safe_file(to, piece, count);
                if (written.status != IO_OK) {
                    close_file(handle);
                    abandon_safe_file(from);
                    return written;
                }
            }
            done += uint64_t(count);
        }
        close_file(handle);
    }
    abandon_safe_file(from);
    if (error != 0) {
        abandon_safe_file(to);
        return failed_at(IO_AT_READ, error, size);
    }
    return {IO_OK, 0, size, 0, IO_AT_READ};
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
