// The words of each sector fault and damage reason.
#include <gtest/gtest.h>
#include "text/damage_text.h"

namespace {

TEST(SectorFaultNames, one_per_bit_in_bit_order)
{
    const uint8_t bits[SECTOR_FAULT_COUNT] = {FAULT_HEADER_FLAG,   FAULT_HEADER_CHECKSUM, FAULT_RECORD_FLAG,
                                              FAULT_RECORD_CHECKSUM, FAULT_RECORD_LENGTH, FAULT_DATA_CHECKSUM};
    const char* names[SECTOR_FAULT_COUNT] = {"header flag",     "header checksum", "record flag",
                                             "record checksum", "record length",   "data checksum"};
    for (int i = 0; i < SECTOR_FAULT_COUNT; ++i) {
        EXPECT_EQ(bits[i], 1 << i);
        EXPECT_STREQ(SECTOR_FAULT_NAMES[i], names[i]);
    }
}

TEST(DamageReasonText, each_kind_names_its_records_sector_or_entry)
{
    struct Case { DamageReason reason; const char* text; };
    const Case cases[] = {
        {{DAMAGE_BAD_SECTOR, 3, 0, 16, -1}, "record 3 on bad sector 16"},
        {{DAMAGE_RECORDS_MISSING, 1, 1, -1, -1}, "record 1 missing"},
        {{DAMAGE_RECORDS_MISSING, 0, 3, -1, -1}, "records 0-3 missing"},
        {{DAMAGE_RECORDS_MISSING, 100, 254, -1, -1}, "records 100-254 missing"},
        {{DAMAGE_NO_END, 2, 0, -1, -1}, "no end-of-file record"},
        {{DAMAGE_DUPLICATE, 1, 0, -1, 0}, "duplicate: record 1 is also in #1"},
        {{DAMAGE_DUPLICATE, 255, 0, -1, 253}, "duplicate: record 255 is also in #254"},
        {{DAMAGE_CONTINUES_ELSEWHERE, 2, 0, -1, 4}, "record 2 follows in #5"},
        {{DAMAGE_STARTS_LATE, 2, 0, -1, -1}, "starts at record 2"},
    };
    for (const Case& c : cases) {
        char text[DAMAGE_TEXT_BUFFER];
        EXPECT_STREQ(damage_reason_text(c.reason, text), c.text);
    }
}

}  // namespace
