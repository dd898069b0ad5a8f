// TAP blocks for tests; see tap_builder.h.
#include "tests/support/tap_builder.h"
#include <cstring>

Bytes tap_block(uint8_t flag, const Bytes& data)
{
    const size_t length = data.size() + 2;
    return joined({{uint8_t(length & 0xFF), uint8_t(length >> 8)}, tape_block_bytes(flag, data)});
}

Bytes tape_block_bytes(uint8_t flag, const Bytes& data)
{
    Bytes out = {flag};
    uint8_t x = flag;
    for (uint8_t b : data) {
        out.push_back(b);
        x ^= b;
    }
    out.push_back(x);
    return out;
}

Bytes tap_header_block(uint8_t type, const char* name, uint16_t length, uint16_t parameter_1, uint16_t parameter_2)
{
    Bytes data = {type};
    for (size_t i = 0; i < 10; ++i)
        data.push_back(i < std::strlen(name) ? uint8_t(name[i]) : uint8_t(' '));
    for (uint16_t v : {length, parameter_1, parameter_2}) {
        data.push_back(uint8_t(v & 0xFF));
        data.push_back(uint8_t(v >> 8));
    }
    return tap_block(0x00, data);
}

Bytes tap_standard_file(uint8_t type, const char* name, uint16_t parameter_1, uint16_t parameter_2,
                        const Bytes& payload)
{
    return joined({tap_header_block(type, name, uint16_t(payload.size()), parameter_1, parameter_2),
                   tap_block(0xFF, payload)});
}

Bytes joined(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes autostart_normalised(Bytes tap)
{
    for (size_t at = 0; at + 2 <= tap.size();) {
        const size_t length = size_t(tap[at] | tap[at + 1] << 8);
        uint8_t* block = tap.data() + at + 2;
        // flag, type, name (10), length (2), parameter 1 (2), parameter 2 (2), checksum
        if (length == 19 && at + 2 + length <= tap.size() && block[0] == 0x00 && block[1] == 0 && block[15] >= 0x80) {
            block[14] = 0x00;
            block[15] = 0x80;
            block[18] = 0;
        }
        at += 2 + length;
    }
    return tap;
}

Bytes pattern_bytes(int count, int seed)
{
    Bytes out(size_t(count > 0 ? count : 0));
    uint32_t x = uint32_t(seed) * 2654435761u;
    for (uint8_t& b : out) {
        x = x * 1103515245u + 12345u;
        b = uint8_t(x >> 16);
    }
    return out;
}
