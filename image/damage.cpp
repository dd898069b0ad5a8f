// Sector faults and the reasons behind an entry's damage mark.
#include "image/damage.h"
#include <cstring>

namespace {

constexpr int RECORD_NUMBERS = 256;

// Which sectors outside the entry hold each of its record numbers.
struct Holders {
    int sector[RECORD_NUMBERS];  // any holder, -1 for none
    int entry[RECORD_NUMBERS];   // the first holder in another entry's chain, -1 for none
};

void find_holders(const CartridgeImage& image, const Catalogue& c, int entry, Holders& h)
{
    std::memset(h.sector, 0xFF, sizeof h.sector);
    std::memset(h.entry, 0xFF, sizeof h.entry);
    const uint8_t* first = sector_at(image, first_sector(c, entry));
    const uint8_t kind = record_flag(first) & RECORD_FLAG_FILE;
    for (int i = 0; i < image.sector_count; ++i) {
        const uint8_t* s = sector_at(image, i);
        int owner = c.sector_owner[i];
        if (owner == entry + 1 || record_looks_free(s) || is_format_mark(s) || (record_flag(s) & RECORD_FLAG_FILE) != kind ||
            std::memcmp(file_name(s), file_name(first), SPECTRUM_NAME_LENGTH) != 0)
            continue;
        int n = record_number(s);
        if (h.sector[n] < 0)
            h.sector[n] = i;
        if (owner != 0 && h.entry[n] < 0)
            h.entry[n] = owner - 1;
    }
}

void add(DamageReasons& out, DamageKind kind, int record, int last_record = 0, int sector = -1, int entry = -1)
{
    out.reasons[out.count++] = {kind, record, last_record, sector, entry};
}

// Records below the chain's first: each held by no sector is missing (in
// ranges), each held only by a bad sector outside every chain lies there.
void explain_late_start(const Holders& h, int first_record, DamageReasons& out)
{
    const int before = out.count;
    for (int n = 0; n < first_record; ++n) {
        if (h.sector[n] < 0) {
            int last = n;
            while (last + 1 < first_record && h.sector[last + 1] < 0)
                ++last;
            add(out, DAMAGE_RECORDS_MISSING, n, last);
            n = last;
        } else if (h.entry[n] < 0) {
            add(out, DAMAGE_BAD_SECTOR, n, 0, h.sector[n]);
        }
    }
    if (h.entry[first_record] >= 0)
        add(out, DAMAGE_DUPLICATE, first_record, 0, -1, h.entry[first_record]);
    if (out.count == before)
        add(out, DAMAGE_STARTS_LATE, first_record);
}

// The chain ends without an end-of-file record after `last_record`.
void explain_missing_end(const Holders& h, int last_record, DamageReasons& out)
{
    const int next = last_record + 1;
    if (next < RECORD_NUMBERS && h.entry[next] >= 0) {
        add(out, DAMAGE_CONTINUES_ELSEWHERE, next, 0, -1, h.entry[next]);
        return;
    }
    if (next < RECORD_NUMBERS && h.sector[next] >= 0) {
        add(out, DAMAGE_BAD_SECTOR, next, 0, h.sector[next]);
        return;
    }
    for (int higher = next + 1; higher < RECORD_NUMBERS; ++higher) {
        if (h.sector[higher] >= 0) {
            add(out, DAMAGE_RECORDS_MISSING, next, higher - 1);
            return;
        }
    }
    add(out, DAMAGE_NO_END, next);
}

}  // namespace

uint8_t sector_faults(const uint8_t* sector)
{
    uint8_t faults = 0;
    if (!header_flag_valid(sector))
        faults |= FAULT_HEADER_FLAG;
    if (!header_checksum_valid(sector))
        faults |= FAULT_HEADER_CHECKSUM;
    if (!record_flag_valid(sector))
        faults |= FAULT_RECORD_FLAG;
    if (!record_checksum_valid(sector))
        faults |= FAULT_RECORD_CHECKSUM;
    if (record_looks_free(sector))
        return faults;
    if (!record_length_valid(sector))
        faults |= FAULT_RECORD_LENGTH;
    if (!data_checksum_valid(sector))
        faults |= FAULT_DATA_CHECKSUM;
    return faults;
}

void find_damage_reasons(const CartridgeImage& image, const Catalogue& catalogue, int entry, DamageReasons& out)
{
    out.count = 0;
    const int length = chain_length(catalogue, entry);
    const int first_record = record_number(sector_at(image, first_sector(catalogue, entry)));
    const int last_record = first_record + length - 1;
    const bool starts_late = first_record != 0;
    const bool has_end = is_end_of_file(sector_at(image, last_sector(catalogue, entry)));

    Holders holders;
    if (starts_late || !has_end)
        find_holders(image, catalogue, entry, holders);
    if (starts_late)
        explain_late_start(holders, first_record, out);
    for (int j = 0; j < length; ++j) {
        int s = chain_sector(catalogue, entry, j);
        if (catalogue.sector_status[s] & SECTOR_BAD)
            add(out, DAMAGE_BAD_SECTOR, first_record + j, 0, s);
    }
    if (!has_end)
        explain_missing_end(holders, last_record, out);
}
