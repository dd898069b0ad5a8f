// Delete, rename and relabel; see cartridge_edit.h.
#include "image/cartridge_edit.h"
#include <cstring>
#include "image/sector_write.h"

namespace {

bool valid_entry(const Catalogue& catalogue, int entry) { return entry >= 0 && entry < catalogue.file_count; }

// The checksum `old_checksum` of bytes that summed to `old_sum` now sum to
// `new_sum`: kept at the same distance from the sum, so right stays right
// and wrong stays wrong; 255 is kept as the value no sum reaches.
uint8_t moved_checksum(uint8_t old_checksum, int old_sum, int new_sum)
{
    if (old_checksum == 255)
        return 255;
    return uint8_t((new_sum + old_checksum - old_sum + 255) % 255);
}

int record_sum(const uint8_t* sector) { return sum_mod_255(sector + RECORD_FLAG, RECORD_CHECKSUM - RECORD_FLAG); }

}  // namespace

int entry_named(const CartridgeImage& image, const Catalogue& catalogue, const uint8_t* name, int except)
{
    for (int e = 0; e < catalogue.file_count; ++e)
        if (e != except && std::memcmp(entry_name(image, catalogue, e), name, SPECTRUM_NAME_LENGTH) == 0)
            return e;
    return -1;
}

int clear_entry_records(CartridgeImage& image, const Catalogue& catalogue, int entry)
{
    for (int k = 0; k < chain_length(catalogue, entry); ++k)
        clear_record(sector_at(image, chain_sector(catalogue, entry, k)));
    return chain_length(catalogue, entry);
}

EditResult delete_entry(CartridgeImage& image, const Catalogue& catalogue, int entry, bool force)
{
    if (!valid_entry(catalogue, entry))
        return {EDIT_NO_SUCH_ENTRY, -1, 0};
    if (refused_for_protection(image, force))
        return {EDIT_WRITE_PROTECTED, -1, 0};
    return {EDIT_DONE, -1, clear_entry_records(image, catalogue, entry)};
}

EditResult rename_entry(CartridgeImage& image, const Catalogue& catalogue, int entry, const uint8_t* name,
                        bool force)
{
    if (!valid_entry(catalogue, entry))
        return {EDIT_NO_SUCH_ENTRY, -1, 0};
    if (refused_for_protection(image, force))
        return {EDIT_WRITE_PROTECTED, -1, 0};
    int other = entry_named(image, catalogue, name, entry);
    if (other >= 0)
        return {EDIT_NAME_TAKEN, other, 0};
    for (int k = 0; k < chain_length(catalogue, entry); ++k) {
        uint8_t* s = sector_at(image, chain_sector(catalogue, entry, k));
        int old_sum = record_sum(s);
        std::memcpy(s + FILE_NAME, name, SPECTRUM_NAME_LENGTH);
        s[RECORD_CHECKSUM] = moved_checksum(s[RECORD_CHECKSUM], old_sum, record_sum(s));
    }
    return {EDIT_DONE, -1, chain_length(catalogue, entry)};
}

EditResult relabel_cartridge(CartridgeImage& image, const uint8_t* name, bool force)
{
    int valid = 0;
    for (int i = 0; i < image.sector_count; ++i)
        valid += header_valid(sector_at(image, i)) ? 1 : 0;
    if (valid == 0)
        return {EDIT_NO_VALID_HEADER, -1, 0};
    if (refused_for_protection(image, force))
        return {EDIT_WRITE_PROTECTED, -1, 0};
    for (int i = 0; i < image.sector_count; ++i) {
        uint8_t* s = sector_at(image, i);
        if (!header_valid(s))
            continue;
        std::memcpy(s + CARTRIDGE_NAME, name, SPECTRUM_NAME_LENGTH);
        seal_header_checksum(s);
    }
    return {EDIT_DONE, -1, valid};
}
