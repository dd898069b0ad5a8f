// Local headers, data and a central directory, as any zip tool writes them.
#include "tests/support/zip_builder.h"
#include <zlib.h>

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

std::vector<uint8_t> deflate_bytes(const std::vector<uint8_t>& bytes, int window_bits)
{
    z_stream z = {};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, window_bits, 8, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> out(deflateBound(&z, uLong(bytes.size())) + 32);
    z.next_in = const_cast<uint8_t*>(bytes.data());
    z.avail_in = uInt(bytes.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

}  // namespace

std::vector<uint8_t> zip_bytes(const std::vector<ZipEntry>& entries)
{
    std::vector<uint8_t> out;
    std::vector<uint8_t> directory;
    for (const ZipEntry& e : entries) {
        const std::vector<uint8_t> data = e.deflated ? deflate_bytes(e.bytes, -MAX_WBITS) : e.bytes;
        const uint32_t method = e.method >= 0 ? uint32_t(e.method) : e.deflated ? 8 : 0;
        uint32_t crc = uint32_t(crc32(0, e.bytes.data(), uInt(e.bytes.size())));
        if (e.wrong_crc)
            crc ^= 1;
        const uint32_t size = e.claimed_size >= 0 ? uint32_t(e.claimed_size) : uint32_t(e.bytes.size());
        const uint32_t offset = uint32_t(out.size());
        for (std::vector<uint8_t>* header : {&out, &directory}) {
            const bool central = header == &directory;
            put32(*header, central ? 0x02014b50 : 0x04034b50);
            if (central)
                put16(*header, 20);  // made by
            put16(*header, 20);      // needed
            put16(*header, e.flags);
            put16(*header, method);
            put32(*header, 0);  // time and date
            put32(*header, crc);
            put32(*header, uint32_t(data.size()));
            put32(*header, size);
            put16(*header, uint32_t(e.name.size()));
            put16(*header, 0);  // extra
            if (central) {
                put16(*header, 0);  // comment
                put16(*header, 0);  // disk
                put16(*header, 0);  // internal attributes
                put32(*header, 0);  // external attributes
                put32(*header, offset);
            }
            header->insert(header->end(), e.name.begin(), e.name.end());
            if (!central)
                header->insert(header->end(), data.begin(), data.end());
        }
    }
    const uint32_t directory_offset = uint32_t(out.size());
    out.insert(out.end(), directory.begin(), directory.end());
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, uint32_t(entries.size()));
    put16(out, uint32_t(entries.size()));
    put32(out, uint32_t(directory.size()));
    put32(out, directory_offset);
    put16(out, 0);
    return out;
}

std::vector<uint8_t> gzip_bytes(const std::vector<uint8_t>& bytes) { return deflate_bytes(bytes, 16 + MAX_WBITS); }
