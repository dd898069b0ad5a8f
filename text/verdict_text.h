// A cartridge's verdict in words, as check's summary line gives it after the
// path and the page of an index shows it. Platform-free.
#pragma once
#include <string>
#include "image/cartridge_summary.h"

// ", 1 FORMAT mark" after a count of bad sectors; empty when there is none,
// so a cartridge without one reads as it always has.
std::string format_marks_text(int marks);
// ", 2 sector numbers repeated"; empty when none is.
std::string repeated_numbers_text(int repeated);
// "sound: 0 of 80 sectors bad, 0 of 6 entries damaged", or "damaged: " with
// "no valid header, " when none is named, then the two above.
std::string cartridge_verdict_text(const CartridgeSummary& s, int sector_count, int entry_count);
