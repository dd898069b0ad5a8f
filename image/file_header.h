// What the FileHeader of record 0 tells a Spectrum: the file types, whether a
// program starts itself and an array's variable letter. Platform-free.
#pragma once
#include <cstdint>
#include "image/cartridge_image.h"
#include "image/catalogue.h"

// file_type values
constexpr uint8_t FILE_TYPE_PROGRAM = 0;
constexpr uint8_t FILE_TYPE_NUMBER_ARRAY = 1;
constexpr uint8_t FILE_TYPE_CHARACTER_ARRAY = 2;
constexpr uint8_t FILE_TYPE_CODE = 3;

// A file (not a stream) whose chain starts at record 0 and holds the whole
// 9-byte FileHeader. `entry` may be -1.
bool has_file_header(const CartridgeImage& image, const Catalogue& catalogue, int entry);

// A program starts itself at autostart_line when it is below this; a
// Spectrum treats 0x4000 and above as no automatic start.
constexpr uint16_t NO_AUTOSTART_FROM = 0x4000;
inline bool program_starts_itself(const uint8_t* header) { return autostart_line(header) < NO_AUTOSTART_FROM; }

// An array's name rides in the high byte of start_address, as in a tape
// header: its low 5 bits + 0x60 give the letter.
inline char array_variable_letter(const uint8_t* header)
{
    return char((header[START_ADDRESS + 1] & 0x1F) + 0x60);
}
