// Which catalogue entries carry a FileHeader.
#include "image/file_header.h"

bool has_file_header(const CartridgeImage& image, const Catalogue& catalogue, int file)
{
    if (file < 0 || file >= catalogue.file_count)
        return false;
    const uint8_t* first = sector_at(image, first_sector(catalogue, file));
    return is_file_kind(first) && record_number(first) == 0 &&
           catalogue.entries[file].file_size >= FILE_HEADER_SIZE;
}
