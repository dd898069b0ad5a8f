// The sector details panel without windows: the lines it shows for a sector
// and its four error flags. Platform-free.
#pragma once
#include <cstdint>
#include "image/cartridge_image.h"
#include "image/catalogue.h"
#include "text/spectrum_name.h"

// What is wrong with the shown sector, for the colours of its lines.
struct PanelFlags {
    bool header_checksum_bad;
    bool record_checksum_bad;
    bool data_checksum_bad;  // never for a free sector: its data is not checked
    bool data_length_bad;
};

// A free sector's data checksum line ends in this: a free record's data is
// never checked (an erase leaves old data behind), as the map and check agree.
constexpr char FREE_DATA_NOTE[] = " (not checked)";

// The longest line, a free sector's "Data checksum: " with 3 digits and the
// note, and a terminator; the others are shorter.
constexpr int PANEL_LINE_BUFFER = sizeof "Data checksum: 255" - 1 + sizeof FREE_DATA_NOTE;

// A numeric line: a fixed prefix with the digits written in place after it.
struct PanelLine {
    char text[PANEL_LINE_BUFFER];
    int prefix_length;
};

// What the panel shows for one sector.
struct SectorDetails {
    bool wrong_header_flag;  // "Wrong header flag" visible
    bool wrong_record_flag;  // "Wrong record flag" visible
    bool end_of_file;        // "End of file" visible
    bool number_repeated;    // "Sector number repeated" visible: never with wrong_header_flag
    bool sector_free;        // the type and data-length lines are empty
    PanelLine sector_number_line;
    PanelLine header_checksum_line;
    PanelLine record_number_line;
    PanelLine record_checksum_line;
    PanelLine data_checksum_line;
    PanelLine data_length_line;  // not shown when sector_free: see data_length_text
    const char* type_line;       // "Type: file", "Type: stream", or "" when sector_free
    char cartridge_name[NAME_TEXT_BUFFER];
    char file_name[NAME_TEXT_BUFFER];
};

// Sets the prefix of every numeric line; digits come later, from describe_sector.
void init_sector_details(SectorDetails& details);
// Writes `value` in unsigned decimal, without leading zeros, after the line's prefix.
void set_line_number(PanelLine& line, unsigned value);
// Fills `details` from the 543 bytes of `sector` with SectorStatus `status`
// and sets the error flags it colours by. For a free sector data_length_bad
// keeps its value: with no text in its line it shows nothing; its data
// checksum line carries FREE_DATA_NOTE and is never flagged.
void describe_sector(const uint8_t* sector, uint8_t status, SectorDetails& details, PanelFlags& flags);
// describe_sector for sector `sector` of `image`, and what only the whole
// image tells: whether another position carries its number too.
void describe_image_sector(const CartridgeImage& image, const Catalogue& catalogue, int sector,
                           SectorDetails& details, PanelFlags& flags);

// The text of the data-length line: empty for a free sector.
inline const char* data_length_text(const SectorDetails& details)
{
    return details.sector_free ? "" : details.data_length_line.text;
}
