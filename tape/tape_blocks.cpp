// The checksum a tape block should have; see tape_blocks.h.
#include "tape/tape_blocks.h"

uint8_t tape_block_checksum(const TapeBlock& block)
{
    uint8_t checksum = block.flag;
    for (int i = 0; i < block.payload_count; ++i)
        checksum ^= block.payload[i];
    return checksum;
}
