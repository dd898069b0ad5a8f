// Writing a sector's fields: little-endian numbers, the three checksums and
// the free record a FORMAT leaves. Platform-free.
#pragma once
#include <cstdint>
#include "image/cartridge_image.h"

inline void write_le16(uint8_t* p, uint16_t value)
{
    p[0] = uint8_t(value & 0xFF);
    p[1] = uint8_t(value >> 8);
}

void seal_header_checksum(uint8_t* sector);
void seal_record_checksum(uint8_t* sector);
void seal_data_checksum(uint8_t* sector);

// The record as FORMAT leaves a sector it does not use: descriptor and data
// all 0 with right checksums. The SectorHeader is not touched.
void clear_record(uint8_t* sector);
