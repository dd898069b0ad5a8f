// TZX blocks read from their bytes; see tzx_reader.h.
#include "tape/tzx_reader.h"
#include <cstring>

namespace {

// The archive info's text IDs that the report keeps.
constexpr uint8_t ARCHIVE_FULL_TITLE = 0x00;
constexpr uint8_t ARCHIVE_AUTHORS = 0x02;
// Its body: a 2-byte length, the number of texts, then each text's ID, length and characters.
constexpr int ARCHIVE_TEXT_COUNT = 2;
constexpr int ARCHIVE_TEXTS = 3;

TzxReadResult read_as(TzxVerdict verdict, int block = 0, size_t offset = 0, uint8_t id = 0, uint64_t expected = 0,
                      uint64_t found = 0)
{
    return {verdict, block, uint32_t(offset), id, expected, found};
}

uint64_t read_le(const uint8_t* p, int size)
{
    uint64_t value = 0;
    for (int i = size; i-- > 0;)
        value = value << 8 | p[i];
    return value;
}

void add_note(TzxReport& report, const TzxNote& note)
{
    if (report.note_count == TZX_NOTES_MAX)
        ++report.notes_left_out;
    else
        report.notes[report.note_count++] = note;
}

// The first full title and authors among the texts; a text that would run past
// the block ends the reading of them (they are for people, not for the files).
void read_archive_info(const uint8_t* body, size_t body_count, TzxReport& report)
{
    if (body_count < size_t(ARCHIVE_TEXTS))
        return;
    const int texts = body[ARCHIVE_TEXT_COUNT];
    size_t at = ARCHIVE_TEXTS;
    for (int i = 0; i < texts && body_count - at >= 2; ++i) {
        const uint8_t id = body[at];
        const int length = body[at + 1];
        if (body_count - at - 2 < size_t(length))
            return;
        const uint8_t* text = body + at + 2;
        if (id == ARCHIVE_FULL_TITLE && !report.title) {
            report.title = text;
            report.title_length = length;
        } else if (id == ARCHIVE_AUTHORS && !report.author) {
            report.author = text;
            report.author_length = length;
        }
        at += 2 + size_t(length);
    }
}

// A block of bytes listed, with a note on a flag that is neither a header's nor
// a data block's and on a checksum that does not hold.
TzxReadResult read_data_block(const uint8_t* bytes, size_t at, int number, const TzxExtent& e, TapeBlocks& blocks,
                              TzxReport& report)
{
    const size_t count = e.body_count - e.kind->fixed;
    if (count < 2)
        return read_as(TZX_DATA_BLOCK_TOO_SHORT, number, at, e.id, 2, count);
    const uint8_t* data = bytes + e.body + e.kind->fixed;
    const TapeBlock block = {data[0], data[count - 1], e.id, number, uint32_t(at), data + 1, int(count - 2)};
    if (block.flag != TAP_FLAG_HEADER && block.flag != TAP_FLAG_DATA)
        add_note(report, {TZX_NOTE_FLAG, number, uint32_t(at), e.id, block.flag, 0, 0});
    const uint8_t right = tape_block_checksum(block);
    if (right != block.checksum)
        add_note(report, {TZX_NOTE_CHECKSUM, number, uint32_t(at), e.id, block.flag, block.checksum, right});
    if (blocks.count < TAPE_BLOCKS_MAX)
        blocks.blocks[blocks.count++] = block;
    else if (report.first_block_left_out == 0)
        report.first_block_left_out = number;
    return read_as(TZX_DONE);
}

}  // namespace

bool is_tzx(const uint8_t* bytes, size_t count)
{
    return count >= size_t(TZX_SIGNATURE_SIZE) && std::memcmp(bytes, TZX_SIGNATURE, TZX_SIGNATURE_SIZE) == 0;
}

TzxReadResult tzx_block_extent(const uint8_t* bytes, size_t count, size_t at, int number, uint8_t minor,
                               TzxExtent& extent)
{
    const uint8_t id = bytes[at];
    const TzxBlockKind& kind = tzx_block_kind(id);
    if (kind.content == TZX_CONTENT_UNKNOWN && minor < TZX_MINOR_WITH_LENGTHS)
        return read_as(TZX_UNKNOWN_BLOCK, number, at, id);
    const size_t body = at + 1;
    const size_t left = count - body;
    const size_t length_end = size_t(kind.length_at) + kind.length_size;
    if (left < length_end)
        return read_as(TZX_BLOCK_PAST_END, number, at, id, length_end, left);
    const uint64_t stated = kind.length_size ? read_le(bytes + body + kind.length_at, kind.length_size) : 0;
    const uint64_t length = kind.fixed + kind.multiplier * stated;
    if (length > left)
        return read_as(TZX_BLOCK_PAST_END, number, at, id, length, left);
    extent = {&kind, id, body, size_t(length)};
    return read_as(TZX_DONE);
}

TzxReadResult read_tzx_blocks(const uint8_t* bytes, size_t count, TapeBlocks& blocks, TzxReport& report)
{
    blocks.count = 0;
    report = {};
    if (count < size_t(TZX_HEADER_SIZE))
        return read_as(TZX_HEADER_CUT_SHORT, 0, 0, 0, TZX_HEADER_SIZE, count);
    if (!is_tzx(bytes, count) || bytes[TZX_SIGNATURE_SIZE] != TZX_END_OF_TEXT)
        return read_as(TZX_NOT_TZX, 0, 0, 0, TZX_END_OF_TEXT, bytes[TZX_SIGNATURE_SIZE]);
    report.major = bytes[TZX_SIGNATURE_SIZE + 1];
    report.minor = bytes[TZX_SIGNATURE_SIZE + 2];
    if (report.major != TZX_MAJOR_VERSION)
        return read_as(TZX_UNKNOWN_VERSION);
    size_t at = TZX_HEADER_SIZE;
    while (at < count) {
        const int number = ++report.block_count;
        TzxExtent e;
        TzxReadResult r = tzx_block_extent(bytes, count, at, number, report.minor, e);
        if (r.verdict != TZX_DONE)
            return r;
        switch (e.kind->content) {
        case TZX_CONTENT_DATA:
            r = read_data_block(bytes, at, number, e, blocks, report);
            if (r.verdict != TZX_DONE)
                return r;
            break;
        case TZX_CONTENT_ARCHIVE_INFO:
            read_archive_info(bytes + e.body, e.body_count, report);
            break;
        case TZX_CONTENT_NO_BYTES:
            break;
        case TZX_CONTENT_SOUND:
        case TZX_CONTENT_OTHER_MACHINE:
        case TZX_CONTENT_SNAPSHOT:
        case TZX_CONTENT_UNKNOWN:
            add_note(report, {TZX_NOTE_PASSED_OVER, number, uint32_t(at), e.id, 0, 0, 0});
            break;
        }
        at = e.body + e.body_count;
    }
    if (blocks.count == 0)
        return read_as(TZX_NO_DATA_BLOCKS, 0, 0, 0, 0, uint64_t(report.block_count));
    return read_as(TZX_DONE);
}
