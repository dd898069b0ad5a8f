// Raw and payload export blocks, what may be exported how, and the blocks
// handed to a sink.
#include "export/file_export.h"
#include "image/file_header.h"

int record_data_count(const uint8_t* sector)
{
    if (!is_end_of_file(sector))
        return SECTOR_DATA_SIZE;
    int length = record_length(sector);
    return length < SECTOR_DATA_SIZE ? length : SECTOR_DATA_SIZE;
}

ExportVerdict export_verdict(const CartridgeImage& image, const Catalogue& catalogue, int entry, ExportForm form,
                             bool damaged_too)
{
    if (entry < 0 || entry >= catalogue.file_count)
        return EXPORT_NO_ENTRY;
    if (form != EXPORT_FORM_RAW) {
        if (!file_kind_is_file(image, catalogue, entry))
            return EXPORT_STREAM;
        if (!has_file_header(image, catalogue, entry))
            return EXPORT_NO_FILE_HEADER;
        const int payload = catalogue.entries[entry].file_size - FILE_HEADER_SIZE;
        if (payload == 0)
            return EXPORT_NOTHING_AFTER_HEADER;
        if (form == EXPORT_FORM_TAP && payload > TAP_PAYLOAD_MAX)
            return EXPORT_TOO_BIG_FOR_TAP;
    }
    return damaged_too || !damaged(image, catalogue, entry) ? EXPORT_ALLOWED : EXPORT_DAMAGED;
}

ExportBlock export_block(const CartridgeImage& image, const Catalogue& catalogue, int entry, int position,
                         ExportForm form)
{
    const uint8_t* sector = sector_at(image, chain_sector(catalogue, entry, position));
    ExportBlock block{sector_data(sector), record_data_count(sector)};
    if (position == 0 && form != EXPORT_FORM_RAW) {
        // The payload starts after the FileHeader. An end-of-file record shorter
        // than the header cannot be offered for a payload export; give nothing, never a negative count.
        int skip = block.count < FILE_HEADER_SIZE ? block.count : FILE_HEADER_SIZE;
        block.bytes += skip;
        block.count -= skip;
    }
    return block;
}

int export_size(const CartridgeImage& image, const Catalogue& catalogue, int entry, ExportForm form)
{
    int total = 0;
    for (int k = 0; k < chain_length(catalogue, entry); ++k)
        total += export_block(image, catalogue, entry, k, form).count;
    return total;
}

int put_export_blocks(const CartridgeImage& image, const Catalogue& catalogue, int entry, ExportForm form,
                      ExportSink sink)
{
    int total = 0;
    for (int k = 0; k < chain_length(catalogue, entry); ++k) {
        ExportBlock block = export_block(image, catalogue, entry, k, form);
        if (block.count == 0)
            continue;
        if (!sink.put(sink.context, block.bytes, block.count))
            return -1;
        total += block.count;
    }
    return total;
}
