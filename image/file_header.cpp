// Which catalogue entries carry a FileHeader.
#include "image/file_header.h"

bool has_file_header(const CartridgeImage& image, const Catalogue& catalogue, int entry)
{
    if (entry < 0 || entry >= catalogue.file_count)
        return false;
    const uint8_t* first = sector_at(image, first_sector(catalogue, entry));
    return is_file_kind(first) && record_number(first) == 0 &&
           catalogue.entries[entry].file_size >= FILE_HEADER_SIZE;
}
