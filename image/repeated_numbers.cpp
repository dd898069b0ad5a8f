// Repeated sector numbers, counted over the sectors whose number counts.
#include "image/repeated_numbers.h"

namespace {

constexpr int SECTOR_NUMBERS = 256;

}  // namespace

void find_repeated_numbers(const CartridgeImage& image, RepeatedNumbers& out)
{
    // Each header's checksum is summed once, and the positions gathered by
    // number in passes over the sectors rather than a scan from each first one.
    int number_of[CARTRIDGE_MAX_SECTORS];  // -1 where the number does not count
    int carriers[SECTOR_NUMBERS] = {};
    for (int i = 0; i < image.sector_count; ++i) {
        const uint8_t* s = sector_at(image, i);
        number_of[i] = sector_number_counts(s) ? sector_number(s) : -1;
        if (number_of[i] >= 0)
            ++carriers[number_of[i]];
    }
    // Each repeated number listed at its first position, its positions taking
    // the next run of out.sectors.
    int listed_as[SECTOR_NUMBERS];
    for (int& k : listed_as)
        k = -1;
    out.count = 0;
    int used = 0;
    for (int i = 0; i < image.sector_count; ++i) {
        const int number = number_of[i];
        if (number < 0 || carriers[number] < 2)
            continue;
        if (listed_as[number] < 0) {
            listed_as[number] = out.count;
            out.numbers[out.count++] = {number, used, 0};
            used += carriers[number];
        }
        RepeatedNumber& r = out.numbers[listed_as[number]];
        out.sectors[r.first + r.sector_count++] = i;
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
