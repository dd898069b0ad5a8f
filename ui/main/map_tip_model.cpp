// The map cell's tip from the catalogue's status and owner of the sector.
#include "ui/main/map_tip_model.h"
#include "image/catalogue_entry.h"
#include "image/sector_status.h"
#include "text/sector_text.h"
#include "text/spectrum_name.h"

std::string map_cell_tip(const CartridgeImage& image, const Catalogue& catalogue, int sector)
{
    if (sector < 0 || sector >= image.sector_count)
        return "";
    const uint8_t* bytes = sector_at(image, sector);
    std::string tip = sector_text(sector, bytes);
    const uint8_t status = catalogue.sector_status[sector];
    const int owner = catalogue.sector_owner[sector];
    if (is_format_mark(bytes))
        return tip + ": a FORMAT mark";
    if (owner == 0)
        return tip + ((status & SECTOR_BAD) ? ": bad, in no file" : ": free");
    const int entry = owner - 1;
    char name[NAME_TEXT_BUFFER];
    format_spectrum_name_trimmed(entry_name(image, catalogue, entry), name);
    tip += (status & SECTOR_BAD) ? ": bad, record " : ": record ";
    tip += std::to_string(record_number(bytes)) + " of ";
    tip += kind_letter(image, catalogue, entry) == 'S' ? "stream" : "file";
    return tip + " \"" + name + "\"";
}
