// The MDR cartridge image held in memory, the sector layout read in place,
// the sum-mod-255 checksum and the four validity predicates. Platform-free.
#pragma once
#include <cstdint>

constexpr int SECTOR_SIZE = 543;
constexpr int CARTRIDGE_MAX_SECTORS = 254;
constexpr int CARTRIDGE_STORAGE_SIZE = CARTRIDGE_MAX_SECTORS * SECTOR_SIZE + 1;  // 137923
constexpr int SECTOR_DATA_SIZE = 512;
constexpr int SPECTRUM_NAME_LENGTH = 10;

// Byte offsets within a Sector.
constexpr int HEADER_FLAG = 0;
constexpr int SECTOR_NUMBER = 1;
constexpr int HEADER_SPARE = 2;
constexpr int CARTRIDGE_NAME = 4;
constexpr int HEADER_CHECKSUM = 14;
constexpr int RECORD_FLAG = 15;
constexpr int RECORD_NUMBER = 16;
constexpr int RECORD_LENGTH = 17;
constexpr int FILE_NAME = 19;
constexpr int RECORD_CHECKSUM = 29;
constexpr int DATA = 30;
constexpr int DATA_CHECKSUM = 542;

// header_flag bit; bits 1-7 are not tested (real drives leave 0x21, 0x23)
constexpr uint8_t HEADER_FLAG_VALID = 1;  // set in a valid SectorHeader

// record_flag bits
constexpr uint8_t RECORD_FLAG_INVALID = 1;  // must be clear in a valid descriptor
constexpr uint8_t RECORD_FLAG_EOF = 2;
constexpr uint8_t RECORD_FLAG_FILE = 4;     // clear for a stream

// Byte offsets of the FileHeader within the data of record 0.
constexpr int FILE_HEADER_SIZE = 9;
constexpr int FILE_TYPE = 0;
constexpr int FILE_LENGTH = 1;
constexpr int START_ADDRESS = 3;
constexpr int PROGRAM_LENGTH = 5;
constexpr int AUTOSTART_LINE = 7;

struct CartridgeImage {
    uint8_t storage[CARTRIDGE_STORAGE_SIZE];  // sectors as in the file, then write_protect
    int sector_count;                         // 0..254
};

inline const uint8_t* sector_at(const CartridgeImage& image, int i) { return image.storage + SECTOR_SIZE * i; }
inline uint8_t* sector_at(CartridgeImage& image, int i) { return image.storage + SECTOR_SIZE * i; }

// write_protect follows the last sector in use, so its place moves with sector_count.
inline int write_protect_offset(const CartridgeImage& image) { return SECTOR_SIZE * image.sector_count; }
inline uint8_t write_protect(const CartridgeImage& image) { return image.storage[write_protect_offset(image)]; }
// Any value but 0 protects; the program itself writes only 0 and 1.
inline void set_write_protect(CartridgeImage& image, bool protect)
{
    image.storage[write_protect_offset(image)] = protect ? 1 : 0;
}
// The bytes an MDR file holds: every sector in use and write_protect.
inline int image_byte_count(const CartridgeImage& image) { return SECTOR_SIZE * image.sector_count + 1; }

// Field readers; `sector` points at the 543 bytes of one Sector (image or EditCopy).
inline uint16_t read_le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

inline uint8_t header_flag(const uint8_t* sector) { return sector[HEADER_FLAG]; }
inline uint8_t sector_number(const uint8_t* sector) { return sector[SECTOR_NUMBER]; }
inline const uint8_t* cartridge_name(const uint8_t* sector) { return sector + CARTRIDGE_NAME; }
inline uint8_t header_checksum(const uint8_t* sector) { return sector[HEADER_CHECKSUM]; }
inline uint8_t record_flag(const uint8_t* sector) { return sector[RECORD_FLAG]; }
inline uint8_t record_number(const uint8_t* sector) { return sector[RECORD_NUMBER]; }
inline int record_length(const uint8_t* sector) { return read_le16(sector + RECORD_LENGTH); }
inline const uint8_t* file_name(const uint8_t* sector) { return sector + FILE_NAME; }
inline uint8_t record_checksum(const uint8_t* sector) { return sector[RECORD_CHECKSUM]; }
inline const uint8_t* sector_data(const uint8_t* sector) { return sector + DATA; }
inline uint8_t data_checksum(const uint8_t* sector) { return sector[DATA_CHECKSUM]; }

inline bool header_flag_valid(const uint8_t* sector) { return (header_flag(sector) & HEADER_FLAG_VALID) != 0; }
inline bool record_flag_valid(const uint8_t* sector) { return (record_flag(sector) & RECORD_FLAG_INVALID) == 0; }
inline bool is_end_of_file(const uint8_t* sector) { return (record_flag(sector) & RECORD_FLAG_EOF) != 0; }
inline bool is_file_kind(const uint8_t* sector) { return (record_flag(sector) & RECORD_FLAG_FILE) != 0; }
// An unused sector as FORMAT or an erase leaves it: record_flag 0 and
// record_length 0, whatever its name and data still hold.
inline bool record_looks_free(const uint8_t* sector) { return record_flag(sector) == 0 && record_length(sector) == 0; }

// FileHeader readers; `data` points at data byte 0 of record 0.
inline uint8_t file_type(const uint8_t* data) { return data[FILE_TYPE]; }
inline uint16_t file_length(const uint8_t* data) { return read_le16(data + FILE_LENGTH); }
inline uint16_t start_address(const uint8_t* data) { return read_le16(data + START_ADDRESS); }
inline uint16_t program_length(const uint8_t* data) { return read_le16(data + PROGRAM_LENGTH); }
inline uint16_t autostart_line(const uint8_t* data) { return read_le16(data + AUTOSTART_LINE); }

// Sum of `count` bytes as unsigned values, modulo 255: 0..254, so a checksum byte of 255 never matches.
int sum_mod_255(const uint8_t* first, int count);

// Each checksum alone, whatever the flag bits say.
bool header_checksum_valid(const uint8_t* sector);
bool record_checksum_valid(const uint8_t* sector);
// The flag bit and the checksum together.
bool header_valid(const uint8_t* sector);
bool record_descriptor_valid(const uint8_t* sector);
inline bool record_length_valid(const uint8_t* sector)
{
    const int length = record_length(sector);
    return length == SECTOR_DATA_SIZE || (length < SECTOR_DATA_SIZE && is_end_of_file(sector));
}
bool data_checksum_valid(const uint8_t* sector);

// The sector an Interface 1's FORMAT leaves (on the highest sector number):
// a valid header, record_flag exactly RECORD_FLAG_EOF, record number and
// length 0, a name of ten zero bytes with its right checksum, and all 512
// data bytes and the data checksum byte FORMAT_MARK_FILL, a checksum that
// fails. It belongs to no file and is no damage. Exactly this, nothing looser.
constexpr uint8_t FORMAT_MARK_FILL = 0xFC;
bool is_format_mark(const uint8_t* sector);

// The size test of an MDR file: size - 1 must be a multiple of SECTOR_SIZE.
enum MdrSizeVerdict { MDR_SIZE_OK, MDR_SIZE_NOT_MDR, MDR_SIZE_TOO_MANY_SECTORS };
struct MdrSize {
    MdrSizeVerdict verdict;
    int sector_count;  // with MDR_SIZE_OK, and with MDR_SIZE_TOO_MANY_SECTORS for its message
};
// Takes the full 64-bit size: a file over 4 GiB must not pass on its low 32 bits.
MdrSize check_mdr_size(uint64_t file_size);

// The size test of a dump to merge, which a read cut short or a file without
// its last byte may leave imperfect: whole sectors, then the write-protect
// byte when exactly one byte follows them; more bytes (part of a sector) are
// ignored, and then there is no write-protect byte.
struct DumpSize {
    MdrSizeVerdict verdict;  // MDR_SIZE_OK, or MDR_SIZE_TOO_MANY_SECTORS
    int sector_count;        // whole sectors; with TOO_MANY_SECTORS for its message, at most INT_MAX
    int ignored_bytes;       // 0, or 2..542: the bytes past the whole sectors, when not one write-protect byte
    bool has_write_protect;
};
DumpSize check_dump_size(uint64_t file_size);
