// TZX blocks for tests; see tzx_builder.h.
#include "tests/support/tzx_builder.h"
#include <cstddef>
#include <cstring>

namespace {

// The ROM's timings in T-states: pilot pulse, sync pulses, zero and one bits, pilot pulses of a data block.
constexpr uint16_t PILOT = 2168, SYNC_1 = 667, SYNC_2 = 735, ZERO = 855, ONE = 1710, PILOT_PULSES = 3223;

}  // namespace

Bytes le(uint32_t value, int size)
{
    Bytes out;
    for (int i = 0; i < size; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
    return out;
}

Bytes tzx_file(const Bytes& blocks, uint8_t major, uint8_t minor)
{
    Bytes out = {'Z', 'X', 'T', 'a', 'p', 'e', '!', 0x1A, major, minor};
    out.insert(out.end(), blocks.begin(), blocks.end());
    return out;
}

Bytes tzx_file(std::initializer_list<Bytes> blocks, uint8_t major, uint8_t minor)
{
    return tzx_file(joined(blocks), major, minor);
}

Bytes tzx_block(uint8_t id, const Bytes& body)
{
    return joined({{id}, body});
}

Bytes tzx_standard_data(const Bytes& bytes, uint16_t pause)
{
    return tzx_block(0x10, joined({le(pause, 2), le(uint32_t(bytes.size()), 2), bytes}));
}

Bytes tzx_turbo_data(const Bytes& bytes)
{
    return tzx_block(0x11, joined({le(PILOT, 2), le(SYNC_1, 2), le(SYNC_2, 2), le(ZERO, 2), le(ONE, 2),
                                   le(PILOT_PULSES, 2), {8}, le(1000, 2), le(uint32_t(bytes.size()), 3), bytes}));
}

Bytes tzx_pure_data(const Bytes& bytes)
{
    return tzx_block(0x14, joined({le(ZERO, 2), le(ONE, 2), {8}, le(1000, 2), le(uint32_t(bytes.size()), 3), bytes}));
}

Bytes tzx_blocks_from_tap(const Bytes& tap)
{
    Bytes blocks;
    for (size_t at = 0; at + 2 <= tap.size();) {
        const size_t length = size_t(tap[at] | tap[at + 1] << 8);
        const size_t end = at + 2 + length < tap.size() ? at + 2 + length : tap.size();
        const Bytes one = tzx_standard_data(Bytes(tap.begin() + std::ptrdiff_t(at + 2), tap.begin() + std::ptrdiff_t(end)));
        blocks.insert(blocks.end(), one.begin(), one.end());
        at += 2 + length;
    }
    return blocks;
}

Bytes tzx_from_tap(const Bytes& tap)
{
    return tzx_file(tzx_blocks_from_tap(tap));
}

Bytes tzx_archive_info(std::initializer_list<std::pair<uint8_t, const char*>> texts)
{
    Bytes body = {uint8_t(texts.size())};
    for (const auto& text : texts) {
        const size_t length = std::strlen(text.second);
        body.push_back(text.first);
        body.push_back(uint8_t(length));
        body.insert(body.end(), text.second, text.second + length);
    }
    return tzx_block(0x32, joined({le(uint32_t(body.size()), 2), body}));
}

Bytes tzx_direct_recording(int samples)
{
    return tzx_block(0x15, joined({le(79, 2), le(0, 2), {8}, le(uint32_t(samples), 3), pattern_bytes(samples, 7)}));
}
