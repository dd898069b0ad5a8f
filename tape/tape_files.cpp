// Tape blocks paired into files; see tape_files.h.
#include "tape/tape_files.h"
#include <cstring>
#include "image/sector_write.h"

namespace {

// Header block data offsets, after the flag.
constexpr int HEADER_TYPE = 0;
constexpr int HEADER_NAME = 1;
constexpr int HEADER_LENGTH = 11;
constexpr int HEADER_PARAMETER_1 = 13;
constexpr int HEADER_PARAMETER_2 = 15;

// A FileHeader's file_length is 16 bits.
constexpr int FILE_LENGTH_MAX = 0xFFFF;

TapReadResult refused(TapVerdict verdict, int block, uint32_t expected = 0, uint32_t found = 0)
{
    return {verdict, block, expected, found};
}

bool is_header(const TapeBlock& block)
{
    return block.flag == TAP_FLAG_HEADER && block.payload_count == TAP_HEADER_BLOCK_DATA;
}

bool blank_name(const uint8_t (&name)[SPECTRUM_NAME_LENGTH])
{
    for (uint8_t c : name)
        if (c != ' ')
            return false;
    return true;
}

// False with the refusal in `r` when the block's checksum is not the one it should have.
bool checksum_holds(const TapeBlock& block, TapReadResult& r)
{
    const uint8_t right = tape_block_checksum(block);
    if (right == block.checksum)
        return true;
    r = refused(TAP_BAD_CHECKSUM, block.number, right, block.checksum);
    return false;
}

void file_from_header(const TapeBlock& header, const TapeBlock& data, TapFile& file)
{
    const uint8_t* h = header.payload;
    file.type = h[HEADER_TYPE];
    std::memcpy(file.name, h + HEADER_NAME, SPECTRUM_NAME_LENGTH);
    file.length = read_le16(h + HEADER_LENGTH);
    file.parameter_1 = read_le16(h + HEADER_PARAMETER_1);
    file.parameter_2 = read_le16(h + HEADER_PARAMETER_2);
    file.payload = data.payload;
    file.header_block = header.number;
    file.data_block = data.number;
}

void file_from_headerless(const TapeBlock& block, const HeaderlessAs& as, TapFile& file)
{
    const bool program = as.type == FILE_TYPE_PROGRAM;
    file.type = as.type;
    std::memcpy(file.name, as.name, SPECTRUM_NAME_LENGTH);
    file.length = uint16_t(block.payload_count);
    file.parameter_1 = program ? as.autostart_line : as.start_address;
    file.parameter_2 = program ? uint16_t(block.payload_count) : FILE_HEADER_UNUSED;
    file.payload = block.payload;
    file.header_block = 0;
    file.data_block = block.number;
}

TapReadResult pair_files(const TapeBlocks& blocks, const TapReadResult& end, const HeaderlessAs* headerless,
                         TapFiles& files)
{
    // Where the list stops, the tape ends, or its reading stopped.
    const auto list_ends = [&](const TapReadResult& at_tape_end) {
        return end.verdict == TAP_DONE ? at_tape_end : end;
    };
    int described = 0;  // the block the HeaderlessAs went to
    int i = 0;
    for (;;) {
        if (i == blocks.count)
            return list_ends(refused(TAP_DONE, described));
        const TapeBlock& block = blocks.blocks[i++];
        TapReadResult r;
        if (!checksum_holds(block, r))
            return r;
        if (files.count == TAP_FILES_MAX)
            return refused(TAP_TOO_MANY_FILES, block.number, TAP_FILES_MAX);
        TapFile& file = files.files[files.count];
        if (is_header(block)) {
            if (i == blocks.count)
                return list_ends(refused(TAP_HEADER_WITHOUT_DATA, block.number));
            const TapeBlock& data = blocks.blocks[i++];
            if (!checksum_holds(data, r))
                return r;
            if (data.flag != TAP_FLAG_DATA)
                return refused(TAP_HEADER_WITHOUT_DATA, block.number);
            file_from_header(block, data, file);
            if (file.length != data.payload_count)
                return refused(TAP_LENGTH_MISMATCH, data.number, file.length, uint32_t(data.payload_count));
            if (blank_name(file.name)) {
                if (!headerless || !headerless->name_only || described != 0)
                    return refused(TAP_BLANK_NAME, block.number, uint32_t(described));
                described = block.number;
                std::memcpy(file.name, headerless->name, SPECTRUM_NAME_LENGTH);
            }
        } else {
            if (!headerless || headerless->name_only)
                return refused(TAP_BLOCK_WITHOUT_HEADER, block.number, 0, block.flag);
            if (described != 0)
                return refused(TAP_SECOND_HEADERLESS_BLOCK, block.number, uint32_t(described));
            if (block.payload_count > FILE_LENGTH_MAX)
                return refused(TAP_BLOCK_TOO_LONG, block.number, FILE_LENGTH_MAX, uint32_t(block.payload_count));
            described = block.number;
            file_from_headerless(block, *headerless, file);
        }
        ++files.count;
    }
}

}  // namespace

TapReadResult pair_tape_files(const TapeBlocks& blocks, const TapReadResult& end, const HeaderlessAs* headerless,
                              TapFiles& files)
{
    files.count = 0;
    TapReadResult r = pair_files(blocks, end, headerless, files);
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
