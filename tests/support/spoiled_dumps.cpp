// Spoiled dumps of a cartridge for the merge tests.
#include "tests/support/spoiled_dumps.h"
#include <algorithm>
#include <cstring>
#include <random>
#include "image/damage.h"

namespace {

// Every check the sector fails, the data checksum of a free sector included.
uint8_t failed_checks(const uint8_t* s)
{
    return uint8_t(sector_faults(s) | (data_checksum_valid(s) ? 0 : FAULT_DATA_CHECKSUM));
}

// One byte anywhere changed, so that the checksums give the copy away: it
// fails every check the original fails and, unless the change lies in the
// data, one more. A change they cannot see (0x00 to 0xFF keeps a sum) is
// tried again: no merge could tell it from the original.
void spoil_copy(uint8_t* copy, const uint8_t* original, std::mt19937& random)
{
    std::uniform_int_distribution<int> offsets(0, SECTOR_SIZE - 1);
    std::uniform_int_distribution<int> changes(1, 255);
    const uint8_t before = failed_checks(original);
    for (;;) {
        std::memcpy(copy, original, SECTOR_SIZE);
        const int offset = offsets(random);
        copy[offset] ^= uint8_t(changes(random));
        const uint8_t after = failed_checks(copy);
        if ((after & before) == before && after != 0 && (after != before || offset >= DATA))
            return;
    }
}

}  // namespace

bool sector_whole(const uint8_t* s) { return failed_checks(s) == 0; }

int make_spoiled_dumps(const CartridgeImage& original, uint32_t seed, CartridgeImage (&dumps)[SPOILED_DUMPS])
{
    std::mt19937 random(seed);
    const int n = original.sector_count;
    int starts[SPOILED_DUMPS] = {0, 0, 0};
    for (int d = 1; d < SPOILED_DUMPS && n > 0; ++d)
        starts[d] = std::uniform_int_distribution<int>(0, n - 1)(random);
    for (int d = 0; d < SPOILED_DUMPS; ++d)
        dumps[d] = original;
    int spoiled = 0;
    for (int p = 0; p < n; ++p) {
        const uint8_t* s = sector_at(original, p);
        const bool whole = sector_whole(s);
        // Which dumps keep this sector clean: at least one, two unless it is
        // whole, and dumps[0] when its header is invalid.
        bool clean[SPOILED_DUMPS];
        int clean_count;
        do {
            clean_count = 0;
            for (int d = 0; d < SPOILED_DUMPS; ++d) {
                clean[d] = (d == 0 && !header_valid(s)) || std::uniform_int_distribution<int>(0, 2)(random) != 0;
                clean_count += clean[d];
            }
        } while (clean_count < (whole ? 1 : 2));
        for (int d = 0; d < SPOILED_DUMPS; ++d) {
            if (clean[d])
                continue;
            spoil_copy(sector_at(dumps[d], p), s, random);
            ++spoiled;
        }
    }
    // The later dumps as read from their starting sectors.
    for (int d = 1; d < SPOILED_DUMPS; ++d) {
        CartridgeImage read = dumps[d];
        for (int i = 0; i < n; ++i)
            std::memcpy(sector_at(dumps[d], i), sector_at(read, (starts[d] + i) % n), SECTOR_SIZE);
    }
    return spoiled;
}

namespace {

// The first `count` bytes of `dump`'s loop read on from its start: past its
// last sector the first ones come again.
void read_on(const CartridgeImage& dump, int count, std::vector<uint8_t>& file)
{
    const int loop = SECTOR_SIZE * dump.sector_count;
    for (int i = 0; i < count; ++i)
        file.push_back(dump.storage[i % loop]);
}

}  // namespace

void imperfect_dump_files(const CartridgeImage (&dumps)[SPOILED_DUMPS], uint32_t seed,
                          std::vector<uint8_t> (&files)[SPOILED_DUMPS])
{
    const int n = dumps[0].sector_count;
    const int past = std::min(CARTRIDGE_MAX_SECTORS - n, 1 + int(seed % 8));
    for (std::vector<uint8_t>& file : files)
        file.clear();
    read_on(dumps[0], SECTOR_SIZE * (n + past), files[0]);
    if (seed % 2 == 0)
        files[0].push_back(write_protect(dumps[0]));

    const int twice = int(seed % uint32_t(n));
    for (int p = 0; p < n; ++p) {
        const uint8_t* s = sector_at(dumps[1], p);
        files[1].insert(files[1].end(), s, s + SECTOR_SIZE);
        if (p == twice && past > 0)
            files[1].insert(files[1].end(), s, s + SECTOR_SIZE);
    }
    if (seed % 2 == 1)
        files[1].push_back(write_protect(dumps[1]));

    const int cut = 2 + int(seed * 7919 % (SECTOR_SIZE - 2));  // 2..542 bytes of one more sector
    read_on(dumps[2], SECTOR_SIZE * (n + past / 2) + cut, files[2]);
}

bool read_dump_bytes(const std::vector<uint8_t>& file, CartridgeImage& dump)
{
    const DumpSize size = check_dump_size(file.size());
    dump.sector_count = size.sector_count;
    const size_t used = size_t(SECTOR_SIZE * size.sector_count) + (size.has_write_protect ? 1 : 0);
    std::memcpy(dump.storage, file.data(), used);
    if (!size.has_write_protect)
        dump.storage[write_protect_offset(dump)] = 0;
    return size.has_write_protect;
}
