// TAP blocks read from their bytes; see tap_reader.h.
#include "tape/tap_reader.h"

namespace {

TapReadResult stopped(TapVerdict verdict, int block, uint32_t expected = 0, uint32_t found = 0)
{
    return {verdict, block, expected, found};
}

}  // namespace

TapReadResult read_tap_blocks(const uint8_t* bytes, size_t count, TapeBlocks& blocks)
{
    blocks.count = 0;
    if (count == 0)
        return stopped(TAP_NO_BLOCKS, 0);
    size_t at = 0;
    while (at < count) {
        const int number = blocks.count + 1;
        // The pairing refuses a 255th file before it needs more blocks than these.
        if (blocks.count == TAPE_BLOCKS_MAX)
            return stopped(TAP_TOO_MANY_FILES, number, TAP_FILES_MAX);
        const size_t left = count - at;
        if (left < 2)
            return stopped(TAP_BLOCK_PAST_END, number, 2, uint32_t(left));
        const int length = read_le16(bytes + at);
        if (size_t(length) > left - 2)
            return stopped(TAP_BLOCK_PAST_END, number, uint32_t(length) + 2, uint32_t(left));
        if (length < 2)
            return stopped(TAP_BLOCK_TOO_SHORT, number, 2, uint32_t(length));
        const uint8_t* p = bytes + at + 2;
        blocks.blocks[blocks.count++] = {p[0], p[length - 1], TZX_STANDARD_SPEED_DATA, number, uint32_t(at), p + 1,
                                         length - 2};
        at += 2 + size_t(length);
    }
    return stopped(TAP_DONE, 0);
}

TapReadResult read_tap_files(const uint8_t* bytes, size_t count, const HeaderlessAs* headerless, TapFiles& files)
{
    TapeBlocks blocks;  // 16 KB
    const TapReadResult end = read_tap_blocks(bytes, count, blocks);
    return pair_tape_files(blocks, end, headerless, files);
}
