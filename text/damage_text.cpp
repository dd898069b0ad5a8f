// Sector fault names and damage reason texts.
#include "text/damage_text.h"
#include <cstdio>

const char* const SECTOR_FAULT_NAMES[SECTOR_FAULT_COUNT] = {
    "header flag", "header checksum", "record flag", "record checksum", "record length", "data checksum",
};

const char* damage_reason_text(const DamageReason& r, char (&text)[DAMAGE_TEXT_BUFFER])
{
    switch (r.kind) {
    case DAMAGE_BAD_SECTOR:
        std::snprintf(text, sizeof text, "record %d on bad sector %d", r.record, r.sector);
        break;
    case DAMAGE_RECORDS_MISSING:
        if (r.last_record == r.record)
            std::snprintf(text, sizeof text, "record %d missing", r.record);
        else
            std::snprintf(text, sizeof text, "records %d-%d missing", r.record, r.last_record);
        break;
    case DAMAGE_NO_END:
        std::snprintf(text, sizeof text, "no end-of-file record");
        break;
    case DAMAGE_DUPLICATE:
        std::snprintf(text, sizeof text, "duplicate: record %d is also in #%d", r.record, r.entry + 1);
        break;
    case DAMAGE_CONTINUES_ELSEWHERE:
        std::snprintf(text, sizeof text, "record %d follows in #%d", r.record, r.entry + 1);
        break;
    case DAMAGE_STARTS_LATE:
        std::snprintf(text, sizeof text, "starts at record %d", r.record);
        break;
    }
    return text;
}
