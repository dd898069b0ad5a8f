// The name of the Data window's saved data.
#include "ui/editor/data_window_model.h"
#include <cstdio>
#include "image/cartridge_image.h"
#include "text/sector_text.h"

const char* sector_data_name(const uint8_t* sector, char (&name)[SECTOR_DATA_NAME_BUFFER])
{
    std::snprintf(name, sizeof name, "sector-%d.bin", sector_number(sector));
    return name;
}

std::string data_window_caption(int position, const uint8_t* sector)
{
    return sector_text(position, sector) + " - Data window";
}
