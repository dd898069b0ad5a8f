// Checksums sealed and records cleared; see sector_write.h.
#include "image/sector_write.h"
#include <cstring>

void seal_header_checksum(uint8_t* sector)
{
    sector[HEADER_CHECKSUM] = uint8_t(sum_mod_255(sector, HEADER_CHECKSUM));
}

void seal_record_checksum(uint8_t* sector)
{
    sector[RECORD_CHECKSUM] = uint8_t(sum_mod_255(sector + RECORD_FLAG, RECORD_CHECKSUM - RECORD_FLAG));
}

void seal_data_checksum(uint8_t* sector)
{
    sector[DATA_CHECKSUM] = uint8_t(sum_mod_255(sector + DATA, SECTOR_DATA_SIZE));
}

void clear_record(uint8_t* sector)
{
    // Every byte from record_flag to data_checksum: a sum of zeros is 0, so
    // both checksums are right without being computed.
    std::memset(sector + RECORD_FLAG, 0, SECTOR_SIZE - RECORD_FLAG);
}
