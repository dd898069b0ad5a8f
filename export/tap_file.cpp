// TAP blocks read and paired into files; see tap_file.h.
#include "export/tap_file.h"
#include <cstring>
#include "image/sector_write.h"

namespace {

// One block: its flag and the bytes between flag and checksum.
struct TapBlock {
    uint8_t flag;
    const uint8_t* data;
    int data_count;
};

// Header block data offsets, after the flag.
constexpr int HEADER_TYPE = 0;
constexpr int HEADER_NAME = 1;
constexpr int HEADER_LENGTH = 11;
constexpr int HEADER_PARAMETER_1 = 13;
constexpr int HEADER_PARAMETER_2 = 15;

TapReadResult refused(TapVerdict verdict, int block, uint32_t expected = 0, uint32_t found = 0)
{
    return {verdict, block, expected, found};
}

// Reads the block at `at`, moving `at` past it.
TapReadResult read_block(const uint8_t* bytes, size_t count, size_t& at, int number, TapBlock& block)
{
    const size_t left = count - at;
    if (left < 2)
        return refused(TAP_BLOCK_PAST_END, number, 2, uint32_t(left));
    const int length = read_le16(bytes + at);
    if (size_t(length) > left - 2)
        return refused(TAP_BLOCK_PAST_END, number, uint32_t(length) + 2, uint32_t(left));
    if (length < 2)
        return refused(TAP_BLOCK_TOO_SHORT, number, 2, uint32_t(length));
    const uint8_t* p = bytes + at + 2;
    uint8_t checksum = 0;
    for (int i = 0; i < length - 1; ++i)
        checksum ^= p[i];
    if (checksum != p[length - 1])
        return refused(TAP_BAD_CHECKSUM, number, checksum, p[length - 1]);
    block = {p[0], p + 1, length - 2};
    at += 2 + size_t(length);
    return refused(TAP_DONE, number);
}

bool is_header(const TapBlock& block)
{
    return block.flag == TAP_FLAG_HEADER && block.data_count == TAP_HEADER_BLOCK_DATA;
}

bool blank_name(const uint8_t (&name)[SPECTRUM_NAME_LENGTH])
{
    for (uint8_t c : name)
        if (c != ' ')
            return false;
    return true;
}

void file_from_header(const TapBlock& header, int header_number, const TapBlock& data, int data_number,
                      TapFile& file)
{
    const uint8_t* h = header.data;
    file.type = h[HEADER_TYPE];
    std::memcpy(file.name, h + HEADER_NAME, SPECTRUM_NAME_LENGTH);
    file.length = read_le16(h + HEADER_LENGTH);
    file.parameter_1 = read_le16(h + HEADER_PARAMETER_1);
    file.parameter_2 = read_le16(h + HEADER_PARAMETER_2);
    file.payload = data.data;
    file.header_block = header_number;
    file.data_block = data_number;
}

void file_from_headerless(const TapBlock& block, int number, const HeaderlessAs& as, TapFile& file)
{
    const bool program = as.type == FILE_TYPE_PROGRAM;
    file.type = as.type;
    std::memcpy(file.name, as.name, SPECTRUM_NAME_LENGTH);
    file.length = uint16_t(block.data_count);
    file.parameter_1 = program ? as.autostart_line : as.start_address;
    file.parameter_2 = program ? uint16_t(block.data_count) : FILE_HEADER_UNUSED;
    file.payload = block.data;
    file.header_block = 0;
    file.data_block = number;
}

TapReadResult read_files(const uint8_t* bytes, size_t count, const HeaderlessAs* headerless, TapFiles& files)
{
    if (count == 0)
        return refused(TAP_NO_BLOCKS, 0);
    size_t at = 0;
    int number = 0;
    int described = 0;  // the block the HeaderlessAs went to
    while (at < count) {
        TapBlock block;
        const int first = ++number;
        TapReadResult r = read_block(bytes, count, at, first, block);
        if (r.verdict != TAP_DONE)
            return r;
        if (files.count == TAP_FILES_MAX)
            return refused(TAP_TOO_MANY_FILES, first, TAP_FILES_MAX);
        TapFile& file = files.files[files.count];
        if (is_header(block)) {
            TapBlock data;
            if (at == count)
                return refused(TAP_HEADER_WITHOUT_DATA, first);
            r = read_block(bytes, count, at, ++number, data);
            if (r.verdict != TAP_DONE)
                return r;
            if (data.flag != TAP_FLAG_DATA)
                return refused(TAP_HEADER_WITHOUT_DATA, first);
            file_from_header(block, first, data, number, file);
            if (file.length != data.data_count)
                return refused(TAP_LENGTH_MISMATCH, number, file.length, uint32_t(data.data_count));
            if (blank_name(file.name)) {
                if (!headerless || !headerless->name_only || described != 0)
                    return refused(TAP_BLANK_NAME, first, uint32_t(described));
                described = first;
                std::memcpy(file.name, headerless->name, SPECTRUM_NAME_LENGTH);
            }
        } else {
            if (!headerless || headerless->name_only)
                return refused(TAP_BLOCK_WITHOUT_HEADER, first, 0, block.flag);
            if (described != 0)
                return refused(TAP_SECOND_HEADERLESS_BLOCK, first, uint32_t(described));
            described = first;
            file_from_headerless(block, first, *headerless, file);
        }
        ++files.count;
    }
    return refused(TAP_DONE, described);
}

}  // namespace

TapReadResult read_tap_files(const uint8_t* bytes, size_t count, const HeaderlessAs* headerless, TapFiles& files)
{
    files.count = 0;
    TapReadResult r = read_files(bytes, count, headerless, files);
    if (r.verdict != TAP_DONE)
        files.count = 0;
    return r;
}

void tap_file_header(const TapFile& file, uint8_t (&header)[FILE_HEADER_SIZE])
{
    const bool program = file.type == FILE_TYPE_PROGRAM;
    header[FILE_TYPE] = file.type;
    write_le16(header + FILE_LENGTH, file.length);
    write_le16(header + PROGRAM_LENGTH, file.parameter_2);
    write_le16(header + START_ADDRESS, program ? PROGRAM_START_WITH_INTERFACE_1 : file.parameter_1);
    // The export gives a line of 0x4000 or more back as "no autostart"; so is it kept.
    const uint16_t line = file.parameter_1 < NO_AUTOSTART_FROM ? file.parameter_1 : NO_AUTOSTART;
    write_le16(header + AUTOSTART_LINE, program ? line : FILE_HEADER_UNUSED);
}

void new_entry_from_tap_file(const TapFile& file, NewEntry& entry)
{
    std::memcpy(entry.name, file.name, SPECTRUM_NAME_LENGTH);
    entry.is_file = true;
    tap_file_header(file, entry.file_header);
    entry.payload = file.payload;
    entry.payload_count = file.length;
}
