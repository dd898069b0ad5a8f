// TAP prefix and checksums, and the whole TAP image of a file handed to a
// sink; the payload blocks are the payload export's.
#include "export/tap_export.h"
#include <cstring>
#include "export/file_export.h"
#include "image/file_header.h"

void init_tap_prefix(TapPrefix& prefix)
{
    prefix.bytes[TAP_HEADER_BLOCK_LENGTH] = 19;
    prefix.bytes[TAP_HEADER_BLOCK_LENGTH + 1] = 0;
    prefix.bytes[TAP_HEADER_FLAG] = 0x00;
    prefix.bytes[TAP_DATA_FLAG] = 0xFF;
}

void fill_tap_prefix(TapPrefix& prefix, const CartridgeImage& image, const Catalogue& catalogue, int entry)
{
    const uint8_t* first = sector_at(image, first_sector(catalogue, entry));
    const uint8_t* header = sector_data(first);
    uint8_t* p = prefix.bytes;
    p[TAP_TYPE] = header[FILE_TYPE];
    std::memcpy(p + TAP_NAME, file_name(first), SPECTRUM_NAME_LENGTH);
    std::memcpy(p + TAP_LENGTH, header + FILE_LENGTH, 2);
    std::memcpy(p + TAP_PARAMETER_1, header + START_ADDRESS, 2);
    std::memcpy(p + TAP_PARAMETER_2, header + PROGRAM_LENGTH, 2);

    // A program's parameter 1 is its autostart line; a line of 0x4000 or more
    // means no autostart, which a Spectrum reads from a parameter of 0x8000 or more.
    if (file_type(header) == FILE_TYPE_PROGRAM) {
        if (program_starts_itself(header))
            std::memcpy(p + TAP_PARAMETER_1, header + AUTOSTART_LINE, 2);
        else
            p[TAP_PARAMETER_1 + 1] = 0x80;
    }

    uint8_t checksum = p[TAP_TYPE];
    for (int i = TAP_NAME; i < TAP_HEADER_CHECKSUM; ++i)
        checksum ^= p[i];
    p[TAP_HEADER_CHECKSUM] = checksum;

    uint32_t data_length = uint32_t(catalogue.entries[entry].file_size - 7);
    p[TAP_DATA_BLOCK_LENGTH] = uint8_t(data_length & 0xFF);
    p[TAP_DATA_BLOCK_LENGTH + 1] = uint8_t((data_length >> 8) & 0xFF);
}

uint8_t tap_data_checksum(const CartridgeImage& image, const Catalogue& catalogue, int entry)
{
    uint8_t checksum = 0xFF;
    for (int k = 0; k < chain_length(catalogue, entry); ++k) {
        ExportBlock block = export_block(image, catalogue, entry, k, EXPORT_PAYLOAD);
        for (int i = 0; i < block.count; ++i)
            checksum ^= block.bytes[i];
    }
    return checksum;
}

namespace {

// A sink in front of another that keeps the data block's checksum of what passes.
struct ChecksumSink {
    ExportSink next;
    uint8_t checksum;
};

bool put_summed(void* context, const uint8_t* bytes, int count)
{
    ChecksumSink& sum = *static_cast<ChecksumSink*>(context);
    for (int i = 0; i < count; ++i)
        sum.checksum ^= bytes[i];
    return sum.next.put(sum.next.context, bytes, count);
}

}  // namespace

int put_tap_image(const CartridgeImage& image, const Catalogue& catalogue, int entry, ExportSink sink)
{
    TapPrefix prefix;
    init_tap_prefix(prefix);
    fill_tap_prefix(prefix, image, catalogue, entry);
    if (!sink.put(sink.context, prefix.bytes, TAP_PREFIX_SIZE))
        return -1;
    ChecksumSink sum = {sink, 0xFF};
    int payload = put_export_blocks(image, catalogue, entry, EXPORT_PAYLOAD, {put_summed, &sum});
    if (payload < 0 || !sink.put(sink.context, &sum.checksum, 1))
        return -1;
    return TAP_PREFIX_SIZE + payload + 1;
}
