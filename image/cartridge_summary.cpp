// Counting sector statuses, damaged entries and repeated sector numbers.
#include "image/cartridge_summary.h"
#include "image/repeated_numbers.h"

CartridgeSummary summarise_cartridge(const CartridgeImage& image, const Catalogue& catalogue)
{
    CartridgeSummary s = {catalogue.name_sector >= 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < image.sector_count; ++i) {
        uint8_t status = catalogue.sector_status[i];
        // The mark is always bad: only bad sectors need the test.
        if ((status & SECTOR_BAD) && is_format_mark(sector_at(image, i)))
            ++s.format_marks;
        else if (status & SECTOR_BAD)
            ++s.sectors_bad;
        else if (status & SECTOR_FREE)
            ++s.sectors_free;
        else
            ++s.sectors_in_use;
    }
    for (int k = 0; k < catalogue.file_count; ++k)
        if (damaged(image, catalogue, k))
            ++s.damaged_entries;
    RepeatedNumbers repeats;
    find_repeated_numbers(image, repeats);
    s.repeated_numbers = repeats.count;
    return s;
}
