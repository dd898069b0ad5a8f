// Checksums, sector predicates and the MDR size test.
#include "image/cartridge_image.h"
#include <cstring>

namespace {

// 256 = 1 (mod 255), so a word read from bytes, in either byte order, is
// congruent to their sum: four bytes are added at once, and a 64-bit total
// of 32-bit words cannot overflow for any int count.
constexpr int SUM_BLOCK = 64;

uint32_t read_word(const uint8_t* p)
{
    uint32_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// A fixed length, so that compilers unroll and vectorise it at -O2.
uint64_t sum_block(const uint8_t* p)
{
    uint64_t sum = 0;
    for (int i = 0; i < SUM_BLOCK; i += 4)
        sum += read_word(p + i);
    return sum;
}

}  // namespace

int sum_mod_255(const uint8_t* first, int count)
{
    uint64_t sum = 0;
    int i = 0;
    for (; count - i >= SUM_BLOCK; i += SUM_BLOCK)
        sum += sum_block(first + i);
    for (; count - i >= 4; i += 4)
        sum += read_word(first + i);
    for (; i < count; ++i)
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

bool data_checksum_valid(const uint8_t* sector)
{
    return data_checksum(sector) == sum_mod_255(sector + DATA, SECTOR_DATA_SIZE);
}

bool is_format_mark(const uint8_t* sector)
{
    // The single bytes first and the checksums last: the catalogue asks this of
    // every sector, and almost every one fails on its record_flag for nothing.
    if (record_flag(sector) != RECORD_FLAG_EOF || record_number(sector) != 0 || record_length(sector) != 0 ||
        data_checksum(sector) != FORMAT_MARK_FILL)
        return false;
    for (int i = 0; i < SPECTRUM_NAME_LENGTH; ++i)
        if (file_name(sector)[i] != 0)
            return false;
    for (int i = 0; i < SECTOR_DATA_SIZE; ++i)
        if (sector_data(sector)[i] != FORMAT_MARK_FILL)
            return false;
    return header_valid(sector) && record_checksum_valid(sector);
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

DumpSize check_dump_size(uint64_t file_size)
{
    const uint64_t sectors = file_size / SECTOR_SIZE;
    const int rest = int(file_size % SECTOR_SIZE);
    const bool has_write_protect = rest == 1;
    const int ignored = has_write_protect ? 0 : rest;
    if (sectors > uint64_t(CARTRIDGE_MAX_SECTORS))
        return {MDR_SIZE_TOO_MANY_SECTORS, sectors > 0x7FFFFFFFull ? 0x7FFFFFFF : int(sectors), ignored,
                has_write_protect};
    return {MDR_SIZE_OK, int(sectors), ignored, has_write_protect};
}
