// The plan, the refusals and the writing of add_entries; see add_file.h.
#include "image/add_file.h"
#include <cstring>
#include "image/cartridge_edit.h"
#include "image/sector_write.h"

namespace {

int contents_size(const NewEntry& entry) { return (entry.is_file ? FILE_HEADER_SIZE : 0) + entry.payload_count; }

// Copies `count` bytes of the entry's contents from `offset` on.
void copy_contents(const NewEntry& entry, int offset, int count, uint8_t* out)
{
    const int header_count = entry.is_file ? FILE_HEADER_SIZE : 0;
    int i = 0;
    for (; i < count && offset + i < header_count; ++i)
        out[i] = entry.file_header[offset + i];
    if (i < count)
        std::memcpy(out + i, entry.payload + (offset + i - header_count), size_t(count - i));
}

void write_entry_record(uint8_t* sector, const NewEntry& entry, int number, int records)
{
    const int offset = number * SECTOR_DATA_SIZE;
    const int remaining = contents_size(entry) - offset;
    const int count = remaining < SECTOR_DATA_SIZE ? remaining : SECTOR_DATA_SIZE;
    const bool last = number == records - 1;
    sector[RECORD_FLAG] = uint8_t((entry.is_file ? RECORD_FLAG_FILE : 0) | (last ? RECORD_FLAG_EOF : 0));
    sector[RECORD_NUMBER] = uint8_t(number);
    write_le16(sector + RECORD_LENGTH, uint16_t(last ? count : SECTOR_DATA_SIZE));
    std::memcpy(sector + FILE_NAME, entry.name, SPECTRUM_NAME_LENGTH);
    seal_record_checksum(sector);
    std::memset(sector + DATA, 0, SECTOR_DATA_SIZE);
    copy_contents(entry, offset, count, sector + DATA);
    seal_data_checksum(sector);
}

bool same_name(const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, SPECTRUM_NAME_LENGTH) == 0; }

// The name checks, entry by entry in call order: the first fault, or ADD_DONE.
// Marks the catalogue entries to replace.
AddResult check_names(const CartridgeImage& image, const Catalogue& catalogue, const NewEntry* entries, int count,
                      bool replace, bool (&replaced)[CARTRIDGE_MAX_SECTORS])
{
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < i; ++j)
            if (same_name(entries[i].name, entries[j].name))
                return {ADD_NAME_TWICE, i, j, 0, 0, 0};
        for (int e = 0; e < catalogue.file_count; ++e) {
            if (!same_name(entry_name(image, catalogue, e), entries[i].name))
                continue;
            if (!replace)
                return {ADD_NAME_TAKEN, i, e, 0, 0, 0};
            replaced[e] = true;
        }
    }
    return {ADD_DONE, -1, -1, 0, 0, 0};
}

}  // namespace

void new_stream_entry(const uint8_t* name, const uint8_t* data, int count, NewEntry& entry)
{
    std::memcpy(entry.name, name, SPECTRUM_NAME_LENGTH);
    entry.is_file = false;
    std::memset(entry.file_header, 0, FILE_HEADER_SIZE);
    entry.payload = data;
    entry.payload_count = count;
}

int records_needed(const NewEntry& entry)
{
    const int64_t size = int64_t(entry.is_file ? FILE_HEADER_SIZE : 0) + entry.payload_count;
    return size == 0 ? 1 : int((size + SECTOR_DATA_SIZE - 1) / SECTOR_DATA_SIZE);
}

AddResult add_entries(CartridgeImage& image, const Catalogue& catalogue, const NewEntry* entries, int count,
                      AddOptions options)
{
    if (catalogue.name_sector < 0)
        return {ADD_NO_VALID_HEADER, -1, -1, 0, 0, 0};
    if (refused_for_protection(image, options.force))
        return {ADD_WRITE_PROTECTED, -1, -1, 0, 0, 0};

    bool replaced[CARTRIDGE_MAX_SECTORS] = {};
    AddResult names = check_names(image, catalogue, entries, count, options.replace, replaced);
    if (names.verdict != ADD_DONE)
        return names;

    int64_t needed = 0;
    for (int i = 0; i < count; ++i) {
        const int records = records_needed(entries[i]);
        if (records > image.sector_count)
            return {ADD_TOO_LARGE, i, -1, records, image.sector_count, 0};
        needed += records;
    }

    uint8_t usable[CARTRIDGE_MAX_SECTORS];
    int available = 0;
    for (int p = 0; p < image.sector_count; ++p) {
        const int owner = catalogue.sector_owner[p];
        const bool freed = owner > 0 && replaced[owner - 1] && header_valid(sector_at(image, p));
        if ((catalogue.sector_status[p] & SECTOR_FREE) != 0 || freed)
            usable[available++] = uint8_t(p);
    }
    if (needed > available)
        return {ADD_NOT_ENOUGH_FREE, -1, -1, int(needed < INT32_MAX ? needed : INT32_MAX), available, 0};

    // Every check passed: from here on the change is made whole.
    int replaced_count = 0;
    for (int e = 0; e < catalogue.file_count; ++e) {
        if (!replaced[e])
            continue;
        clear_entry_records(image, catalogue, e);
        ++replaced_count;
    }
    int next = 0;
    int placed = 0;
    for (int i = 0; i < count; ++i) {
        const int records = records_needed(entries[i]);
        for (int k = 0; k < records; ++k) {
            write_entry_record(sector_at(image, usable[next++]), entries[i], k, records);
            ++placed;
            // Pass over one free sector only while those after it still hold the rest.
            const int left_to_place = int(needed) - placed;
            if (left_to_place > 0 && available - next - 1 >= left_to_place)
                ++next;
        }
    }
    return {ADD_DONE, -1, -1, int(needed), available, replaced_count};
}
