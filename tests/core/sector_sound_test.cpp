// sector_sound, the one rule for a sector that is not bad: each fault on a
// free and a used sector, held against the classification's verdict.
#include <gtest/gtest.h>
#include <cstring>
#include "image/catalogue.h"
#include "tests/support/cartridge_builder.h"

namespace {

CartridgeImage image;
Catalogue catalogue;

enum Fault {
    NONE,
    HEADER_FLAG_CLEAR,
    HEADER_SUM_OFF,
    RECORD_FLAG_BIT_0,
    RECORD_SUM_OFF,
    DATA_SUM_OFF,
    DATA_SUM_255,
    LENGTH_600_AT_END,
    LENGTH_100_NOT_AT_END,
};

struct Case {
    const char* what;
    bool used;  // a record of a file, else a free sector
    Fault fault;
    bool sound;
};

void spoil(uint8_t* s, Fault fault)
{
    switch (fault) {
    case NONE: break;
    case HEADER_FLAG_CLEAR: s[HEADER_FLAG] = 0; seal_sector(s); break;
    case HEADER_SUM_OFF: s[HEADER_CHECKSUM] = uint8_t((s[HEADER_CHECKSUM] + 1) % 255); break;
    case RECORD_FLAG_BIT_0: s[RECORD_FLAG] |= 1; seal_sector(s); break;
    case RECORD_SUM_OFF: s[RECORD_CHECKSUM] = uint8_t((s[RECORD_CHECKSUM] + 1) % 255); break;
    case DATA_SUM_OFF: s[DATA + 7] ^= 0x40; break;
    case DATA_SUM_255: s[DATA_CHECKSUM] = 255; break;
    case LENGTH_600_AT_END: set_record_length(s, 600); seal_sector(s); break;
    case LENGTH_100_NOT_AT_END: s[RECORD_FLAG] &= uint8_t(~RECORD_FLAG_EOF); set_record_length(s, 100); seal_sector(s); break;
    }
}

TEST(SectorSound, EachFaultAgainstTheClassification)
{
    const Case cases[] = {
        {"fresh free sector", false, NONE, true},
        {"free sector, stale data", false, DATA_SUM_OFF, true},  // as an erase leaves it
        {"free sector, data sum 255", false, DATA_SUM_255, true},
        {"free sector, header flag clear", false, HEADER_FLAG_CLEAR, false},
        {"free sector, header sum off", false, HEADER_SUM_OFF, false},
        {"free sector, record sum off", false, RECORD_SUM_OFF, false},
        {"free sector, record flag bit 0", false, RECORD_FLAG_BIT_0, false},
        {"sound record", true, NONE, true},
        {"record, header flag clear", true, HEADER_FLAG_CLEAR, false},
        {"record, header sum off", true, HEADER_SUM_OFF, false},
        {"record, record flag bit 0", true, RECORD_FLAG_BIT_0, false},
        {"record, record sum off", true, RECORD_SUM_OFF, false},
        {"record, data sum off", true, DATA_SUM_OFF, false},
        {"record, data sum 255", true, DATA_SUM_255, false},
        {"end record of 600 bytes", true, LENGTH_600_AT_END, false},
        {"short record before the end", true, LENGTH_100_NOT_AT_END, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        format_cartridge(image, 4);
        if (c.used) {
            lay_records(image, 1, "a", "f", 100);
        } else {
            std::memset(sector_at(image, 1) + DATA, 0x11, 16);  // old data, its checksum right
            seal_sector(sector_at(image, 1));
        }
        spoil(sector_at(image, 1), c.fault);
        EXPECT_EQ(sector_sound(sector_at(image, 1)), c.sound);
        build_catalogue_tables(image, catalogue);
        EXPECT_EQ((catalogue.sector_status[1] & SECTOR_BAD) == 0, c.sound);
    }
}

}  // namespace
