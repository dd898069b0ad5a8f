// Sector numbers that more than one position carries: a cartridge carries
// each number once, so a repeat is damage (a dump that read past one turn of
// the loop repeats them). Platform-free; worked out on demand, not by the build.
#pragma once
#include <cstdint>
#include "image/cartridge_image.h"

// Whether a sector's number counts. The number lies in the header, under the
// header checksum: a sector whose header fails (flag or checksum) may carry a
// number the damage changed, and it is reported as a bad sector already.
// Every other sector counts, free ones and the FORMAT mark included: a read
// past one turn repeats them as it repeats the used ones.
inline bool sector_number_counts(const uint8_t* sector) { return header_valid(sector); }

struct RepeatedNumber {
    int number;        // 0..255
    int first;         // index in RepeatedNumbers::sectors of the first position carrying it
    int sector_count;  // positions carrying it, 2..254
};

struct RepeatedNumbers {
    int count;  // numbers carried at two positions or more, 0..127
    RepeatedNumber numbers[CARTRIDGE_MAX_SECTORS / 2];  // in the order of their first position
    int sectors[CARTRIDGE_MAX_SECTORS];                 // each number's positions in turn, ascending
};

// Every number that two or more counting sectors of `image` carry, with the positions.
void find_repeated_numbers(const CartridgeImage& image, RepeatedNumbers& out);

// Whether sector `sector` counts and another counting sector carries its number too.
bool sector_number_repeated(const CartridgeImage& image, int sector);
