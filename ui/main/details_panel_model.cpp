// The details panel's lines and error flags for one sector. Platform-free.
#include "ui/main/details_panel_model.h"
#include <cstring>
#include "image/repeated_numbers.h"
#include "text/number_text.h"

namespace {

void set_prefix(PanelLine& line, const char* prefix)
{
    line.prefix_length = int(std::strlen(prefix));
    std::memcpy(line.text, prefix, size_t(line.prefix_length) + 1);
}

}  // namespace

void init_sector_details(SectorDetails& details)
{
    set_prefix(details.sector_number_line, "Sector number: ");
    set_prefix(details.header_checksum_line, "Header checksum: ");
    set_prefix(details.record_number_line, "Record number: ");
    set_prefix(details.record_checksum_line, "Record checksum: ");
    set_prefix(details.data_checksum_line, "Data checksum: ");
    set_prefix(details.data_length_line, "Data length: ");
    details.type_line = "";
    details.number_repeated = false;
    details.cartridge_name[0] = '\0';
    details.file_name[0] = '\0';
}

void set_line_number(PanelLine& line, unsigned value)
{
    char digits[DECIMAL_DIGITS_MAX];
    int n = write_decimal(digits, value);
    // The buffer holds every prefix with its field's widest value; the bound only guards it.
    int room = PANEL_LINE_BUFFER - 1 - line.prefix_length;
    if (n > room)
        n = room;
    std::memcpy(line.text + line.prefix_length, digits, size_t(n));
    line.text[line.prefix_length + n] = '\0';
}

void describe_sector(const uint8_t* sector, uint8_t status, SectorDetails& details, PanelFlags& flags)
{
    details.wrong_header_flag = !header_flag_valid(sector);
    set_line_number(details.sector_number_line, sector_number(sector));
    format_spectrum_name(cartridge_name(sector), details.cartridge_name);
    flags.header_checksum_bad = !header_checksum_valid(sector);
    set_line_number(details.header_checksum_line, header_checksum(sector));
    details.wrong_record_flag = !record_flag_valid(sector);
    format_spectrum_name(file_name(sector), details.file_name);
    set_line_number(details.record_number_line, record_number(sector));
    details.end_of_file = is_end_of_file(sector);
    flags.record_checksum_bad = !record_checksum_valid(sector);
    set_line_number(details.record_checksum_line, record_checksum(sector));
    details.sector_free = (status & SECTOR_FREE) != 0;
    flags.data_checksum_bad = !details.sector_free && !data_checksum_valid(sector);
    set_line_number(details.data_checksum_line, data_checksum(sector));
    if (details.sector_free) {
        std::strcat(details.data_checksum_line.text, FREE_DATA_NOTE);
        details.type_line = "";
    } else {
        details.type_line = is_file_kind(sector) ? "Type: file" : "Type: stream";
        flags.data_length_bad = !record_length_valid(sector);
        set_line_number(details.data_length_line, unsigned(record_length(sector)));
    }
}

void describe_image_sector(const CartridgeImage& image, const Catalogue& catalogue, int sector,
                           SectorDetails& details, PanelFlags& flags)
{
    describe_sector(sector_at(image, sector), catalogue.sector_status[sector], details, flags);
    details.number_repeated = sector_number_repeated(image, sector);
}
