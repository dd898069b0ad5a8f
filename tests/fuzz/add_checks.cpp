// The rules of adding, checked against add_file.h's description; see add_checks.h.
#include "tests/fuzz/add_checks.h"
#include <cstring>
#include "image/cartridge_edit.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

bool same_name(const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, SPECTRUM_NAME_LENGTH) == 0; }

int contents_size(const NewEntry& entry) { return (entry.is_file ? FILE_HEADER_SIZE : 0) + entry.payload_count; }

// Byte ranges are compared with memcmp: byte-by-byte loops would slow the fuzzer tenfold.
bool all_zero(const uint8_t* bytes, int count)
{
    static const uint8_t zeros[SECTOR_SIZE] = {};
    return std::memcmp(bytes, zeros, size_t(count)) == 0;
}

// Whether `data` starts with `count` bytes of the entry's contents from `offset` on.
bool holds_contents(const uint8_t* data, const NewEntry& entry, int offset, int count)
{
    const int header = entry.is_file ? FILE_HEADER_SIZE : 0;
    int from_header = offset < header ? header - offset : 0;
    from_header = from_header < count ? from_header : count;
    if (from_header > 0 && std::memcmp(data, entry.file_header + offset, size_t(from_header)) != 0)
        return false;
    const int from_payload = count - from_header;
    return from_payload == 0 ||
           std::memcmp(data + from_header, entry.payload + (offset + from_header - header), size_t(from_payload)) == 0;
}

void check_refusal(const CartridgeImage& before, const Catalogue& catalogue, const CartridgeImage& after,
                   const NewEntry* entries, int count, AddOptions options, const AddResult& r, int usable)
{
    require(same_image(before, after), "a refused add changes no byte");
    switch (r.verdict) {
    case ADD_NO_VALID_HEADER:
        require(catalogue.name_sector < 0, "NO_VALID_HEADER only without a valid header");
        break;
    case ADD_WRITE_PROTECTED:
        require(write_protect(before) != 0 && !options.force, "WRITE_PROTECTED only when protected and not forced");
        break;
    case ADD_NAME_TWICE:
        require(r.other >= 0 && r.other < r.item && r.item < count, "NAME_TWICE names two entries of the call");
        require(same_name(entries[r.item].name, entries[r.other].name), "NAME_TWICE's entries share the name");
        break;
    case ADD_NAME_TAKEN:
        require(!options.replace && r.item >= 0 && r.item < count && r.other >= 0 && r.other < catalogue.file_count,
                "NAME_TAKEN without replacing names an entry of each");
        require(same_name(entries[r.item].name, entry_name(before, catalogue, r.other)),
                "NAME_TAKEN's entries share the name");
        break;
    case ADD_TOO_LARGE:
        require(r.item >= 0 && r.item < count && r.needed == records_needed(entries[r.item]) &&
                    r.needed > before.sector_count && r.available == before.sector_count,
                "TOO_LARGE gives an entry with more records than sectors");
        break;
    case ADD_NOT_ENOUGH_FREE:
        require(r.available == usable && r.needed > usable, "NOT_ENOUGH_FREE gives more records than usable sectors");
        break;
    default:
        require(false, "a refusal is one of the AddVerdicts");
    }
}

}  // namespace

void mark_replaced_entries(const CartridgeImage& image, const Catalogue& catalogue, const NewEntry* entries, int count,
                           bool (&replaced)[CARTRIDGE_MAX_SECTORS])
{
    for (int e = 0; e < catalogue.file_count; ++e) {
        replaced[e] = false;
        for (int i = 0; i < count; ++i)
            replaced[e] = replaced[e] || same_name(entry_name(image, catalogue, e), entries[i].name);
    }
}

void check_add(const CartridgeImage& before, const Catalogue& catalogue, const CartridgeImage& after,
               const NewEntry* entries, int count, AddOptions options, const AddResult& r)
{
    // The usable sectors as add_file.h defines them, and the records the call needs.
    bool replaced[CARTRIDGE_MAX_SECTORS] = {};
    if (options.replace && catalogue.name_sector >= 0)
        mark_replaced_entries(before, catalogue, entries, count, replaced);
    bool usable[CARTRIDGE_MAX_SECTORS] = {};
    bool in_replaced[CARTRIDGE_MAX_SECTORS] = {};
    int usable_count = 0;
    for (int p = 0; catalogue.name_sector >= 0 && p < before.sector_count; ++p) {
        const int owner = catalogue.sector_owner[p];
        in_replaced[p] = owner > 0 && replaced[owner - 1];
        usable[p] = (catalogue.sector_status[p] & SECTOR_FREE) != 0 ||
                    (in_replaced[p] && header_valid(sector_at(before, p)));
        usable_count += usable[p] ? 1 : 0;
    }
    if (r.verdict != ADD_DONE) {
        check_refusal(before, catalogue, after, entries, count, options, r, usable_count);
        return;
    }

    // Done: none of the refusals applied.
    require(catalogue.name_sector >= 0, "an add is done only with a valid header");
    require(write_protect(before) == 0 || options.force, "an add on a protected cartridge is done only when forced");
    int needed = 0;
    int replaced_count = 0;
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < i; ++j)
            require(!same_name(entries[i].name, entries[j].name), "a done add has no name twice");
        require(options.replace || entry_named(before, catalogue, entries[i].name) < 0,
                "without replacing, a done add takes no name of the cartridge");
        require(records_needed(entries[i]) <= before.sector_count, "a done add's entries each fit the cartridge");
        needed += records_needed(entries[i]);
    }
    for (int e = 0; e < catalogue.file_count; ++e)
        replaced_count += replaced[e] ? 1 : 0;
    require(r.needed == needed && r.available == usable_count && needed <= usable_count && r.replaced == replaced_count,
            "a done add reports its records, usable sectors and replaced entries");
    require(write_protect(after) == write_protect(before), "an add keeps write_protect");

    // Sector by sector in position order: the call's records, entry after
    // entry and record 0 first, on usable sectors; nothing else written.
    int entry = 0;
    int record = 0;
    for (int p = 0; p < before.sector_count; ++p) {
        const uint8_t* was = sector_at(before, p);
        const uint8_t* now = sector_at(after, p);
        require(std::memcmp(was, now, RECORD_FLAG) == 0, "an add writes no sector header");
        const bool written = usable[p] && !record_looks_free(now);
        if (!written) {
            if (!in_replaced[p])
                require(std::memcmp(was, now, SECTOR_SIZE) == 0, "an add leaves unusable and unused sectors alone");
            else
                require(all_zero(now + RECORD_FLAG, SECTOR_SIZE - RECORD_FLAG), "a replaced entry's sector is cleared");
            continue;
        }
        require(entry < count, "an add writes no more records than its entries need");
        const NewEntry& e = entries[entry];
        const int records = records_needed(e);
        const bool last = record == records - 1;
        const int offset = record * SECTOR_DATA_SIZE;
        const int held = last ? contents_size(e) - offset : SECTOR_DATA_SIZE;
        require(sector_sound(now), "an added record is sound");
        require(same_name(file_name(now), e.name), "an added record carries its entry's name");
        require(record_number(now) == record, "an entry's records go in order, record 0 first");
        require(is_file_kind(now) == e.is_file && is_end_of_file(now) == last, "an added record's flags");
        require(record_length(now) == held, "an added record's length");
        require(holds_contents(sector_data(now), e, offset, held), "an added record holds its part of the contents");
        require(all_zero(sector_data(now) + held, SECTOR_DATA_SIZE - held), "the rest of an added record's data is 0");
        if (last) {
            ++entry;
            record = 0;
        } else {
            ++record;
        }
    }
    require(entry == count, "an add writes every record of every entry");
}
