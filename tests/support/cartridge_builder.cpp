// Test cartridges with correct checksums; see cartridge_builder.h.
#include "tests/support/cartridge_builder.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "image/file_header.h"

namespace {
void put_name(uint8_t* field, const char* name)
{
    std::memcpy(field, padded_name(name).bytes, SPECTRUM_NAME_LENGTH);
}
}

PaddedName padded_name(const char* text)
{
    PaddedName n;
    std::memset(n.bytes, ' ', SPECTRUM_NAME_LENGTH);
    std::memcpy(n.bytes, text, std::min<size_t>(std::strlen(text), SPECTRUM_NAME_LENGTH));
    return n;
}

void seal_sector(uint8_t* sector)
{
    sector[HEADER_CHECKSUM] = uint8_t(sum_mod_255(sector, HEADER_CHECKSUM));
    sector[RECORD_CHECKSUM] = uint8_t(sum_mod_255(sector + RECORD_FLAG, RECORD_CHECKSUM - RECORD_FLAG));
    sector[DATA_CHECKSUM] = uint8_t(sum_mod_255(sector + DATA, SECTOR_DATA_SIZE));
}

void copy_sector(CartridgeImage& image, int from, int to)
{
    std::memmove(sector_at(image, to), sector_at(image, from), SECTOR_SIZE);
}

void append_sector_copy(CartridgeImage& image, int from)
{
    const uint8_t protect = write_protect(image);
    std::memmove(sector_at(image, image.sector_count), sector_at(image, from), SECTOR_SIZE);
    ++image.sector_count;
    image.storage[write_protect_offset(image)] = protect;
}

void set_record_length(uint8_t* sector, int length)
{
    sector[RECORD_LENGTH] = uint8_t(length & 0xFF);
    sector[RECORD_LENGTH + 1] = uint8_t(length >> 8);
}

void format_cartridge(CartridgeImage& image, int sector_count, const char* cartridge_name)
{
    std::memset(image.storage, 0, sizeof image.storage);
    image.sector_count = sector_count;
    for (int i = 0; i < sector_count; ++i) {
        uint8_t* s = sector_at(image, i);
        s[HEADER_FLAG] = 1;
        s[SECTOR_NUMBER] = uint8_t(sector_count - i);
        put_name(s + CARTRIDGE_NAME, cartridge_name);
        seal_sector(s);
    }
}

void write_record(CartridgeImage& image, int sector, const char* name, uint8_t flag, int number, int length,
                  const uint8_t* data, int data_count)
{
    uint8_t* s = sector_at(image, sector);
    s[RECORD_FLAG] = flag;
    s[RECORD_NUMBER] = uint8_t(number);
    set_record_length(s, length);
    put_name(s + FILE_NAME, name);
    std::memset(s + DATA, 0, SECTOR_DATA_SIZE);
    if (data)
        std::memcpy(s + DATA, data, size_t(data_count));
    seal_sector(s);
}

void free_sector(CartridgeImage& image, int sector)
{
    uint8_t* s = sector_at(image, sector);
    std::memset(s + RECORD_FLAG, 0, size_t(SECTOR_SIZE - RECORD_FLAG));
    seal_sector(s);
}

void write_format_mark(CartridgeImage& image, int sector)
{
    uint8_t* s = sector_at(image, sector);
    std::memset(s + RECORD_FLAG, 0, DATA - RECORD_FLAG);
    s[RECORD_FLAG] = RECORD_FLAG_EOF;
    std::memset(s + DATA, FORMAT_MARK_FILL, SECTOR_DATA_SIZE);
    seal_sector(s);
    s[DATA_CHECKSUM] = FORMAT_MARK_FILL;
}

void lay_records(CartridgeImage& image, int first_sector, const char* layout, const char* name, int last_length,
                 bool is_file)
{
    uint8_t kind = is_file ? RECORD_FLAG_FILE : 0;
    for (int i = 0; layout[i]; ++i) {
        int sector = (first_sector + i) % image.sector_count;
        char c = layout[i];
        if (c == '.')
            continue;
        bool last = c >= 'a' && c <= 'j';
        int number = last ? c - 'a' : c - '0';
        uint8_t data[SECTOR_DATA_SIZE];
        std::memset(data, number + 1, sizeof data);
        write_record(image, sector, name, uint8_t(kind | (last ? RECORD_FLAG_EOF : 0)), number,
                     last ? last_length : SECTOR_DATA_SIZE, data, SECTOR_DATA_SIZE);
    }
}

int write_file(CartridgeImage& image, const int* sectors, const char* name, bool is_file, const uint8_t* contents,
               int count)
{
    int records = count == 0 ? 1 : (count + SECTOR_DATA_SIZE - 1) / SECTOR_DATA_SIZE;
    for (int k = 0; k < records; ++k) {
        int chunk = std::min(SECTOR_DATA_SIZE, count - k * SECTOR_DATA_SIZE);
        bool last = k == records - 1;
        uint8_t flag = uint8_t((is_file ? RECORD_FLAG_FILE : 0) | (last ? RECORD_FLAG_EOF : 0));
        write_record(image, sectors[k], name, flag, k, last ? chunk : SECTOR_DATA_SIZE,
                     contents + k * SECTOR_DATA_SIZE, chunk);
    }
    return records;
}

std::vector<uint8_t> spectrum_file_contents(uint8_t file_type, uint16_t start_address,
                                            const std::vector<uint8_t>& payload, uint16_t program_length,
                                            uint16_t autostart_line)
{
    std::vector<uint8_t> contents(FILE_HEADER_SIZE + payload.size());
    const uint16_t fields[] = {uint16_t(payload.size()), start_address, program_length, autostart_line};
    contents[FILE_TYPE] = file_type;
    for (int i = 0; i < 4; ++i) {
        contents[size_t(FILE_LENGTH + 2 * i)] = uint8_t(fields[i]);
        contents[size_t(FILE_LENGTH + 2 * i + 1)] = uint8_t(fields[i] >> 8);
    }
    std::copy(payload.begin(), payload.end(), contents.begin() + FILE_HEADER_SIZE);
    return contents;
}

void build_file_too_big_for_tap(CartridgeImage& image)
{
    format_cartridge(image, 160, "BIG");
    int sectors[160];
    for (int i = 0; i < 160; ++i)
        sectors[i] = i;
    std::vector<uint8_t> contents(FILE_HEADER_SIZE + BIG_PAYLOAD);
    for (size_t i = FILE_HEADER_SIZE; i < contents.size(); ++i)
        contents[i] = uint8_t(i - FILE_HEADER_SIZE);
    // CODE at 32768; the big one's 16-bit length cannot state its size, and keeps the low bits.
    int first = 0;
    for (int payload : {100, BIG_PAYLOAD}) {
        const uint8_t header[FILE_HEADER_SIZE] = {FILE_TYPE_CODE, uint8_t(payload), uint8_t(payload >> 8), 0x00, 0x80,
                                                  0xFF, 0xFF, 0xFF, 0xFF};
        std::memcpy(contents.data(), header, sizeof header);
        first += write_file(image, sectors + first, payload == 100 ? "small" : "big", true, contents.data(),
                            FILE_HEADER_SIZE + payload);
    }
}

void build_five_of_one_name(CartridgeImage& image)
{
    format_cartridge(image, 10, "TWINS");
    for (int sector : {0, 1, 3, 4, 6})
        lay_records(image, sector, "a", "twin", 20);
    lay_records(image, 2, "a", "other", 20);
}
