// Checksums, sector predicates and the MDR size test.
#include "image/cartridge_image.h"

int sum_mod_255(const uint8_t* first, int count)
{
    uint32_t sum = 0;
    for (int i = 0; i < count; ++i)
        sum += first[i];
    return int(sum % 255);
}

bool header_checksum_valid(const uint8_t* sector)
{
    return header_checksum(sector) == sum_mod_255(sector, HEADER_CHECKSUM);
}

bool record_checksum_valid(const uint8_t* sector)
{
    return record_checksum(sector) == sum_mod_255(sector + RECORD_FLAG, RECORD_CHECKSUM - RECORD_FLAG);
}

bool header_valid(const uint8_t* sector)
{
    return header_flag_valid(sector) && header_checksum_valid(sector);
}

bool record_descriptor_valid(const uint8_t* sector)
{
    return record_flag_valid(sector) && record_checksum_valid(sector);
}

bool record_length_valid(const uint8_t* sector)
{
    int length = record_length(sector);
    if (length > SECTOR_DATA_SIZE)
        return false;
    return length == SECTOR_DATA_SIZE || is_end_of_file(sector);
}

bool data_checksum_valid(const uint8_t* sector)
{
    return data_checksum(sector) == sum_mod_255(sector + DATA, SECTOR_DATA_SIZE);
}

MdrSize check_mdr_size(uint64_t file_size)
{
    // Beyond 32 bits no MDR file can exist; its low 32 bits must not make it look like one.
    if (file_size == 0 || file_size > 0xFFFFFFFFull || (file_size - 1) % SECTOR_SIZE != 0)
        return {MDR_SIZE_NOT_MDR, 0};
    uint64_t sectors = (file_size - 1) / SECTOR_SIZE;
    if (sectors > uint64_t(CARTRIDGE_MAX_SECTORS))
        return {MDR_SIZE_TOO_MANY_SECTORS, int(sectors)};
    return {MDR_SIZE_OK, int(sectors)};
}
