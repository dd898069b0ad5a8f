// Export streams joined for tests; see export_streams.h.
#include "tests/support/export_streams.h"
#include "export/tap_export.h"

std::vector<uint8_t> export_stream(const CartridgeImage& image, const Catalogue& catalogue, int file, ExportForm form)
{
    std::vector<uint8_t> out;
    for (int k = 0; k < chain_length(catalogue, file); ++k) {
        ExportBlock b = export_block(image, catalogue, file, k, form);
        out.insert(out.end(), b.bytes, b.bytes + b.count);
    }
    return out;
}

std::vector<uint8_t> tap_stream(const CartridgeImage& image, const Catalogue& catalogue, int file)
{
    TapPrefix prefix;
    init_tap_prefix(prefix);
    fill_tap_prefix(prefix, image, catalogue, file);
    std::vector<uint8_t> out(prefix.bytes, prefix.bytes + TAP_PREFIX_SIZE);
    std::vector<uint8_t> payload = export_stream(image, catalogue, file, EXPORT_FORM_PAYLOAD);
    out.insert(out.end(), payload.begin(), payload.end());
    out.push_back(tap_data_checksum(image, catalogue, file));
    return out;
}
