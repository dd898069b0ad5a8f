// TAP prefix and checksums, a damaged file's header cut to what is written,
// and the whole TAP image of a file handed to a sink; the payload blocks are
// the payload export's.
#include "export/tap_export.h"
#include <cstdio>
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

TapCut tap_cut(const CartridgeImage& image, const Catalogue& catalogue, int entry)
{
    const uint8_t* header = sector_data(sector_at(image, first_sector(catalogue, entry)));
    TapCut cut = {false, file_length(header), export_size(image, catalogue, entry, EXPORT_FORM_PAYLOAD), false,
                  program_length(header)};
    if (!damaged(image, catalogue, entry))
        return cut;
    cut.variables_moved = file_type(header) == FILE_TYPE_PROGRAM && cut.header_variables > cut.written;
    cut.cut = cut.header_length != cut.written || cut.variables_moved;
    return cut;
}

const char* tap_cut_text(const TapCut& cut, char (&text)[TAP_CUT_TEXT_BUFFER])
{
    int n = std::snprintf(text, sizeof text, "header says %d bytes; %d written", cut.header_length, cut.written);
    if (cut.variables_moved)
        std::snprintf(text + n, sizeof text - size_t(n), "; variables offset %d now %d", cut.header_variables,
                      cut.written);
    return text;
}

namespace {

void put_le16(uint8_t* p, uint32_t value)
{
    p[0] = uint8_t(value & 0xFF);
    p[1] = uint8_t((value >> 8) & 0xFF);
}

}  // namespace

TapCut fill_tap_prefix(TapPrefix& prefix, const CartridgeImage& image, const Catalogue& catalogue, int entry)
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

    // A TAP-exportable payload holds at most TAP_PAYLOAD_MAX bytes: `written` fits 16 bits.
    TapCut cut = tap_cut(image, catalogue, entry);
    if (cut.cut)
        put_le16(p + TAP_LENGTH, uint32_t(cut.written));
    if (cut.variables_moved)
        put_le16(p + TAP_PARAMETER_2, uint32_t(cut.written));

    uint8_t checksum = p[TAP_TYPE];
    for (int i = TAP_NAME; i < TAP_HEADER_CHECKSUM; ++i)
        checksum ^= p[i];
    p[TAP_HEADER_CHECKSUM] = checksum;

    put_le16(p + TAP_DATA_BLOCK_LENGTH, uint32_t(catalogue.entries[entry].file_size - 7));
    return cut;
}

uint8_t tap_data_checksum(const CartridgeImage& image, const Catalogue& catalogue, int entry)
{
    uint8_t checksum = 0xFF;
    for (int k = 0; k < chain_length(catalogue, entry); ++k) {
        ExportBlock block = export_block(image, catalogue, entry, k, EXPORT_FORM_PAYLOAD);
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

TapImageResult put_tap_image(const CartridgeImage& image, const Catalogue& catalogue, int entry, ExportSink sink)
{
    TapPrefix prefix;
    init_tap_prefix(prefix);
    TapImageResult result = {-1, fill_tap_prefix(prefix, image, catalogue, entry)};
    if (!sink.put(sink.context, prefix.bytes, TAP_PREFIX_SIZE))
        return result;
    ChecksumSink sum = {sink, 0xFF};
    int payload = put_export_blocks(image, catalogue, entry, EXPORT_FORM_PAYLOAD, {put_summed, &sum});
    if (payload < 0 || !sink.put(sink.context, &sum.checksum, 1))
        return result;
    result.bytes = TAP_PREFIX_SIZE + payload + 1;
    return result;
}
