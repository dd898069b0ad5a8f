// The words of a cartridge's verdict.
#include "text/verdict_text.h"

std::string format_marks_text(int marks)
{
    if (marks <= 0)
        return "";
    return ", " + std::to_string(marks) + (marks == 1 ? " FORMAT mark" : " FORMAT marks");
}

std::string repeated_numbers_text(int repeated)
{
    if (repeated <= 0)
        return "";
    return ", " + std::to_string(repeated) + (repeated == 1 ? " sector number repeated" : " sector numbers repeated");
}

std::string cartridge_verdict_text(const CartridgeSummary& s, int sector_count, int entry_count)
{
    return std::string(cartridge_sound(s) ? "sound: " : "damaged: ") + (s.named ? "" : "no valid header, ") +
           std::to_string(s.sectors_bad) + " of " + std::to_string(sector_count) + " sectors bad, " +
           std::to_string(s.damaged_entries) + " of " + std::to_string(entry_count) + " entries damaged" +
           format_marks_text(s.format_marks) + repeated_numbers_text(s.repeated_numbers);
}
