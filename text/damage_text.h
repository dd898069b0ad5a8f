// The words for sector faults and damage reasons, as both front ends show
// them; entries are named by their 1-based number, "#3". Platform-free.
#pragma once
#include "image/damage.h"

// The name of each SectorFault bit, bit i at index i: "header flag", ...
extern const char* const SECTOR_FAULT_NAMES[SECTOR_FAULT_COUNT];

constexpr int DAMAGE_TEXT_BUFFER = 48;  // "records 100-254 missing", "duplicate: record 255 is also in #254"

// "record 3 on bad sector 16", "record 1 missing", "records 0-3 missing",
// "no end-of-file record", "duplicate: record 1 is also in #2",
// "record 2 follows in #5", "starts at record 2".
const char* damage_reason_text(const DamageReason& reason, char (&text)[DAMAGE_TEXT_BUFFER]);
