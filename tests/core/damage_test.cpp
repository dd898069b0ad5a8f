// The checks a bad sector fails, and the reasons find_damage_reasons gives for
// damaged entries, each on a small cartridge laid out to show one of them.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "image/damage.h"
#include "tests/support/cartridge_builder.h"

namespace {

CartridgeImage image;
Catalogue catalogue;

// ---------------------------------------------------------------------------
// sector_faults

using Spoil = void (*)(uint8_t* sector);

struct FaultCase {
    const char* what;
    bool free_record;  // start from a formatted free sector instead of an end-of-file record
    Spoil spoil;
    uint8_t faults;
};

const FaultCase FAULT_CASES[] = {
    {"sound record", false, [](uint8_t*) {}, 0},
    {"sound free sector", true, [](uint8_t*) {}, 0},
    {"header flag bit 0 clear", false, [](uint8_t* s) { s[HEADER_FLAG] = 0x22; seal_sector(s); }, FAULT_HEADER_FLAG},
    {"header flag 0x23", false, [](uint8_t* s) { s[HEADER_FLAG] = 0x23; seal_sector(s); }, 0},
    {"header checksum", false, [](uint8_t* s) { s[HEADER_CHECKSUM] ^= 1; }, FAULT_HEADER_CHECKSUM},
    {"record flag bit 0 set", false, [](uint8_t* s) { s[RECORD_FLAG] |= 1; seal_sector(s); }, FAULT_RECORD_FLAG},
    {"record checksum", false, [](uint8_t* s) { s[RECORD_CHECKSUM] ^= 1; }, FAULT_RECORD_CHECKSUM},
    {"end-of-file record of 513 bytes", false, [](uint8_t* s) { set_record_length(s, 513); seal_sector(s); },
     FAULT_RECORD_LENGTH},
    {"short record without end-of-file", false,
     [](uint8_t* s) { s[RECORD_FLAG] &= uint8_t(~RECORD_FLAG_EOF); seal_sector(s); }, FAULT_RECORD_LENGTH},
    {"data checksum 255", false, [](uint8_t* s) { s[DATA_CHECKSUM] = 255; }, FAULT_DATA_CHECKSUM},
    {"free sector with stale data", true, [](uint8_t* s) { s[DATA] ^= 1; }, 0},
    {"free sector with a bad header", true, [](uint8_t* s) { s[HEADER_CHECKSUM] ^= 1; }, FAULT_HEADER_CHECKSUM},
    {"free sector with a bad record checksum", true, [](uint8_t* s) { s[RECORD_CHECKSUM] ^= 1; },
     FAULT_RECORD_CHECKSUM},
    {"everything wrong", false,
     [](uint8_t* s) {
         s[HEADER_FLAG] = 0;
         s[RECORD_FLAG] = uint8_t((s[RECORD_FLAG] | 1) & ~RECORD_FLAG_EOF);
         seal_sector(s);
         for (int checksum : {HEADER_CHECKSUM, RECORD_CHECKSUM, DATA_CHECKSUM})
             s[checksum] = uint8_t((s[checksum] + 1) % 255);
     },
     FAULT_HEADER_FLAG | FAULT_HEADER_CHECKSUM | FAULT_RECORD_FLAG | FAULT_RECORD_CHECKSUM | FAULT_RECORD_LENGTH |
         FAULT_DATA_CHECKSUM},
};

TEST(SectorFaults, each_check_alone_and_the_free_sector_exemptions)
{
    for (const FaultCase& c : FAULT_CASES) {
        format_cartridge(image, 1);
        if (!c.free_record)
            write_record(image, 0, "f", RECORD_FLAG_FILE | RECORD_FLAG_EOF, 0, 100);
        uint8_t* s = sector_at(image, 0);
        c.spoil(s);
        EXPECT_EQ(sector_faults(s), c.faults) << c.what;
        // A sector fails some check exactly when the catalogue calls it bad.
        build_catalogue_tables(image, catalogue);
        EXPECT_EQ((catalogue.sector_status[0] & SECTOR_BAD) != 0, c.faults != 0) << c.what;
    }
}

// ---------------------------------------------------------------------------
// find_damage_reasons

struct Reason {
    DamageKind kind;
    int record;
    int last_record;
    int sector;  // -1 where the kind has none
    int entry;   // -1 where the kind has none
};

bool operator==(const Reason& a, const DamageReason& b)
{
    return a.kind == b.kind && a.record == b.record &&
           (a.kind != DAMAGE_RECORDS_MISSING || a.last_record == b.last_record) &&
           (a.sector < 0 || a.sector == b.sector) && (a.entry < 0 || a.entry == b.entry);
}

Reason bad_sector(int record, int sector) { return {DAMAGE_BAD_SECTOR, record, 0, sector, -1}; }
Reason missing(int first, int last) { return {DAMAGE_RECORDS_MISSING, first, last, -1, -1}; }
Reason no_end(int next) { return {DAMAGE_NO_END, next, 0, -1, -1}; }
Reason duplicate(int record, int entry) { return {DAMAGE_DUPLICATE, record, 0, -1, entry}; }
Reason follows_in(int record, int entry) { return {DAMAGE_CONTINUES_ELSEWHERE, record, 0, -1, entry}; }
Reason starts_late(int record) { return {DAMAGE_STARTS_LATE, record, 0, -1, -1}; }

struct DamageCase {
    const char* what;
    void (*lay)();                              // on a formatted cartridge of 20 sectors
    std::vector<std::vector<Reason>> entries;   // per entry in catalogue order, empty when sound
};

// Layouts: see lay_records (digits full records, 'a'.. end-of-file records, '.' free).
const DamageCase DAMAGE_CASES[] = {
    {"a sound file and a sound stream",
     [] {
         lay_records(image, 0, "01c", "f");
         lay_records(image, 4, "a", "s", 5, false);
     },
     {{}, {}}},
    {"record 1 lost between record 0 and record 2",
     [] { lay_records(image, 0, "0.c", "f"); },
     {{missing(1, 1)}, {missing(1, 1)}}},
    {"records 0 to 3 lost", [] { lay_records(image, 0, "4f", "f"); }, {{missing(0, 3)}}},
    {"records 1 and 2 lost, record 3 ends the file", [] { lay_records(image, 0, "0..d", "f"); },
     {{missing(1, 2)}, {missing(1, 2)}}},
    {"the file stops after record 1", [] { lay_records(image, 0, "01", "f"); }, {{no_end(2)}}},
    {"a chain sector is bad",
     [] {
         lay_records(image, 0, "012d", "f");
         sector_at(image, 1)[DATA_CHECKSUM] ^= 1;
         sector_at(image, 3)[DATA_CHECKSUM] ^= 1;
     },
     {{bad_sector(1, 1), bad_sector(3, 3)}}},
    // Record 1 twice: the first copy joins records 0 and 2, the second stands alone.
    {"a second copy of record 1", [] { lay_records(image, 0, "01c..1", "f"); },
     {{}, {duplicate(1, 0), follows_in(2, 0)}}},
    // Record 0 twice: the second copy finds record 1 taken.
    {"a second copy of record 0", [] { lay_records(image, 0, "00b", "f"); }, {{}, {follows_in(1, 0)}}},
    // Record 1's header flag is clear and it is met first: it joins no chain.
    {"the next record lies on a bad sector of no entry",
     [] {
         lay_records(image, 0, "b.0", "f");
         uint8_t* s = sector_at(image, 0);
         s[HEADER_FLAG] = 0;
         seal_sector(s);
     },
     {{bad_sector(1, 0)}}},
    {"a lower record lies on a bad sector of no entry",
     [] {
         lay_records(image, 0, "0.b", "f");
         uint8_t* s = sector_at(image, 0);
         s[HEADER_FLAG] = 0;
         seal_sector(s);
     },
     {{bad_sector(0, 0)}}},
    // Two files of one name: the one-record "f", then records 1 and 2 of another "f".
    {"records below are in another entry", [] { lay_records(image, 0, "a.1c", "f"); }, {{}, {starts_late(1)}}},
    // Records of a stream of the same name are not the file's.
    {"a stream's records do not count for a file",
     [] {
         lay_records(image, 0, "0", "f");
         lay_records(image, 2, "b", "f", 10, false);
     },
     {{no_end(1)}, {missing(0, 0)}}},
    // An erased record keeps its name and number but looks free.
    {"an erased sector holds no record",
     [] {
         lay_records(image, 0, "0", "f", 10, false);
         write_record(image, 1, "f", 0, 1, 0);
         lay_records(image, 2, "c", "f", 10, false);
     },
     {{missing(1, 1)}, {missing(1, 1)}}},
};

TEST(FindDamageReasons, each_reason_on_its_own_cartridge)
{
    for (const DamageCase& c : DAMAGE_CASES) {
        SCOPED_TRACE(c.what);
        format_cartridge(image, 20);
        c.lay();
        ASSERT_TRUE(build_catalogue_tables(image, catalogue));
        ASSERT_EQ(catalogue.file_count, int(c.entries.size()));
        for (int k = 0; k < catalogue.file_count; ++k) {
            SCOPED_TRACE("entry " + std::to_string(k));
            DamageReasons found;
            std::memset(&found, 0xEE, sizeof found);
            find_damage_reasons(image, catalogue, k, found);
            const std::vector<Reason>& want = c.entries[size_t(k)];
            EXPECT_EQ(damaged(image, catalogue, k), !want.empty());
            ASSERT_EQ(found.count, int(want.size()));
            for (size_t i = 0; i < want.size(); ++i)
                EXPECT_TRUE(want[i] == found.reasons[i])
                    << "reason " << i << ": kind " << found.reasons[i].kind << " record " << found.reasons[i].record
                    << " last " << found.reasons[i].last_record << " sector " << found.reasons[i].sector << " entry "
                    << found.reasons[i].entry;
        }
    }
}

}  // namespace
