// The platform-free part of the files: the size test in the words of an IoResult.
#include "io/file_io.h"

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
