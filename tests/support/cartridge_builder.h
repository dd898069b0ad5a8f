// Builds cartridge images for tests: sectors with correct checksums from a
// short description, then damage applied on purpose by the test itself.
#pragma once
#include <cstdint>
#include <vector>
#include "image/cartridge_image.h"

// `text` (at most 10 characters) padded with spaces, as a sector holds a name.
struct PaddedName {
    uint8_t bytes[SPECTRUM_NAME_LENGTH];
};
PaddedName padded_name(const char* text);

// A formatted cartridge of `sector_count` free sectors: header_flag 1, sector
// numbers descending from sector_count, the name padded with spaces,
// record_flag 0, record_length 0, zero name and data, all checksums right.
void format_cartridge(CartridgeImage& image, int sector_count, const char* cartridge_name = "TEST");

// Writes one record into sector `sector` (keeping its header) and seals it.
// `name` is padded with spaces to 10 bytes; `data` may be null for zeros.
void write_record(CartridgeImage& image, int sector, const char* name, uint8_t record_flag, int record_number,
                  int record_length, const uint8_t* data = nullptr, int data_count = 0);

// The sector FORMAT leaves, written into `sector` with its header kept: an
// empty end-of-file stream record named with ten zero bytes, its data and
// data checksum byte all 0xFC (a checksum that fails).
void write_format_mark(CartridgeImage& image, int sector);

// One record per character of `layout`, placed on consecutive sectors from
// `first_sector` in ring order (wrapping). A character is one record of the
// file `name` (kind file): '0'..'9' a full record with that number, 'a'..'j'
// the same number as the end-of-file record with `last_length` bytes, '.'
// leaves the sector as it is. The data of record k is filled with the byte k+1.
void lay_records(CartridgeImage& image, int first_sector, const char* layout, const char* name,
                 int last_length = 100, bool is_file = true);

// Copies `count` bytes of contents into a file's records on the given sectors,
// FileHeader included, as a Spectrum would write them: full records of 512,
// the last with the end-of-file bit. Returns the number of records used.
int write_file(CartridgeImage& image, const int* sectors, const char* name, bool is_file,
               const uint8_t* contents, int count);

// A Spectrum file's contents as write_file takes them: its 9-byte FileHeader
// (file_length the payload's size), then `payload`.
std::vector<uint8_t> spectrum_file_contents(uint8_t file_type, uint16_t start_address,
                                            const std::vector<uint8_t>& payload, uint16_t program_length = 0xFFFF,
                                            uint16_t autostart_line = 0xFFFF);

// A dump's repeats: sector `from`'s 543 bytes over sector `to`, or after the
// last sector (write_protect moves on with it, keeping its value).
void copy_sector(CartridgeImage& image, int from, int to);
void append_sector_copy(CartridgeImage& image, int from);

// A record lost: its sector made free again as format_cartridge leaves one
// (record and data zero, checksums right), its header kept.
void free_sector(CartridgeImage& image, int sector);

// Recomputes the three checksums of a sector (after a test changed its fields).
void seal_sector(uint8_t* sector);
void set_record_length(uint8_t* sector, int length);

// A cartridge of 160 sectors holding "small", a CODE file of 100 bytes after its
// FileHeader, then "big", a CODE file of BIG_PAYLOAD bytes after it: more than
// one TAP block holds. The payload bytes count up from 0.
constexpr int BIG_PAYLOAD = 70000;
void build_file_too_big_for_tap(CartridgeImage& image);

// A cartridge of 10 sectors holding five one-record files all named "twin"
// and one named "other" among them, on sector 2.
void build_five_of_one_name(CartridgeImage& image);
