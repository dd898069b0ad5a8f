// The blank cartridge; see blank_cartridge.h.
#include "image/blank_cartridge.h"
#include <cstring>
#include "image/sector_write.h"

FormatResult format_blank_cartridge(CartridgeImage& image, int sector_count, const uint8_t* cartridge_name)
{
    if (sector_count < 1 || sector_count > CARTRIDGE_MAX_SECTORS)
        return {FORMAT_BAD_SECTOR_COUNT, sector_count};
    // Zero everywhere leaves the spare bytes, the free records and write_protect as FORMAT does.
    std::memset(image.storage, 0, sizeof image.storage);
    image.sector_count = sector_count;
    for (int i = 0; i < sector_count; ++i) {
        uint8_t* s = sector_at(image, i);
        s[HEADER_FLAG] = HEADER_FLAG_VALID;
        s[SECTOR_NUMBER] = uint8_t(sector_count - i);
        std::memcpy(s + CARTRIDGE_NAME, cartridge_name, SPECTRUM_NAME_LENGTH);
        seal_header_checksum(s);
    }
    return {FORMAT_DONE, sector_count};
}
