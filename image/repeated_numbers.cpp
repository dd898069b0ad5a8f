// Repeated sector numbers, counted over the sectors whose number counts.
#include "image/repeated_numbers.h"

namespace {

constexpr int SECTOR_NUMBERS = 256;

}  // namespace

void find_repeated_numbers(const CartridgeImage& image, RepeatedNumbers& out)
{
    int carriers[SECTOR_NUMBERS] = {};
    for (int i = 0; i < image.sector_count; ++i)
        if (sector_number_counts(sector_at(image, i)))
            ++carriers[sector_number(sector_at(image, i))];
    out.count = 0;
    int used = 0;
    for (int i = 0; i < image.sector_count; ++i) {
        const uint8_t* s = sector_at(image, i);
        const int number = sector_number(s);
        if (!sector_number_counts(s) || carriers[number] < 2)
            continue;
        // Listed at its first position, with every position from there on.
        RepeatedNumber& r = out.numbers[out.count++];
        r = {number, used, 0};
        for (int j = i; j < image.sector_count; ++j) {
            const uint8_t* t = sector_at(image, j);
            if (sector_number_counts(t) && sector_number(t) == number)
                out.sectors[used + r.sector_count++] = j;
        }
        used += r.sector_count;
        carriers[number] = 0;
    }
}

bool sector_number_repeated(const CartridgeImage& image, int sector)
{
    const uint8_t* s = sector_at(image, sector);
    if (!sector_number_counts(s))
        return false;
    for (int j = 0; j < image.sector_count; ++j)
        if (j != sector && sector_number_counts(sector_at(image, j)) &&
            sector_number(sector_at(image, j)) == sector_number(s))
            return true;
    return false;
}
