// The one wording of a sector's place and number, for the map's tips and the Data window's title.
#include "text/sector_text.h"
#include "image/cartridge_image.h"

std::string sector_text(int position, const uint8_t* sector)
{
    std::string text = "Sector " + std::to_string(position);
    if (header_valid(sector))
        text += " (number " + std::to_string(sector_number(sector)) + ")";
    return text;
}
