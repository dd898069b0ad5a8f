// An entry's data read record by record, stopping at the first damage.
#include "view/entry_bytes.h"
#include "export/file_export.h"
#include "image/damage.h"
#include "text/damage_text.h"

void read_entry_bytes(const CartridgeImage& image, const Catalogue& catalogue, int entry, EntryBytes& out)
{
    out.bytes.clear();
    out.stop.clear();
    int records = chain_length(catalogue, entry);
    std::string reason;
    if (damaged(image, catalogue, entry)) {
        // The first reason in record order is where the bytes stop: a record
        // below the chain's first, a bad sector of the chain, else what follows its last record.
        DamageReasons reasons;
        find_damage_reasons(image, catalogue, entry, reasons);
        const DamageReason& first = reasons.reasons[0];
        char text[DAMAGE_TEXT_BUFFER];
        reason = damage_reason_text(first, text);
        const int first_record = record_number(sector_at(image, first_sector(catalogue, entry)));
        if (first_record != 0) {
            records = 0;
            if (first.kind != DAMAGE_STARTS_LATE)
                reason = "starts at record " + std::to_string(first_record) + " (" + reason + ")";
        } else if (first.kind == DAMAGE_BAD_SECTOR) {
            records = first.record;
        }
    }
    for (int k = 0; k < records; ++k) {
        ExportBlock block = export_block(image, catalogue, entry, k, EXPORT_FORM_RAW);
        out.bytes.insert(out.bytes.end(), block.bytes, block.bytes + block.count);
    }
    if (reason.empty())
        return;
    out.stop = out.bytes.empty() ? "shows nothing: " : "stops after " + std::to_string(out.bytes.size()) + " bytes: ";
    out.stop += reason;
}
