// build_catalogue_tables against the ring-walking reference on thousands of
// images: random ones with few names, near and repeated record numbers and
// damage of every kind, and mutated copies of the samples and real cartridges.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>
#include "image/catalogue.h"
#include "tests/support/cartridge_builder.h"
#include "tests/support/reference_catalogue.h"
#include "tests/support/test_files.h"

namespace {

// Too big for the stack.
CartridgeImage image;
Catalogue built;
Catalogue reference;

constexpr uint64_t BASE_SEED = 0x4C6F6F7063617274ull;
constexpr int RANDOM_IMAGES = 4000;
constexpr int MUTATIONS_PER_CARTRIDGE = 250;
constexpr int FAILURES_SHOWN = 5;

// splitmix64: the same numbers on every platform, so a failing seed reproduces anywhere.
struct Random {
    uint64_t state;
};

uint64_t next_random(Random& r)
{
    uint64_t z = (r.state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int below(Random& r, int n) { return int(next_random(r) % uint64_t(n)); }
bool chance(Random& r, int percent) { return below(r, 100) < percent; }
template <typename T, int N> const T& pick(Random& r, const T (&items)[N]) { return items[below(r, N)]; }

// Ten raw bytes each: names alike but for their last byte, with a 0 inside, all zeros.
// Few names, so that records of one name meet often.
const char NAMES[][SPECTRUM_NAME_LENGTH + 1] = {
    "prog      ", "data      ", "ABCDEFGHIJ", "ABCDEFGHIK", "pr\0g      ", {0}, "prog     \x80",
};

// ---------------------------------------------------------------------------
// Random images

// What one random image is made of, drawn once per image.
struct Recipe {
    int names[4];        // indices into NAMES
    int name_count;      // 1..4
    bool many_names;     // names of up to 300 kinds instead, so keys share hash slots
    int base_record;     // 0, or near 255 where the next record is past the last
    int spread;          // record numbers base..base+spread-1
    int end_percent;     // chance of the end-of-file bit
    int stream_percent;  // chance of a stream instead of a file
    int free_percent;
    int damage_percent;
};

Recipe draw_recipe(Random& r)
{
    Recipe k;
    k.name_count = 1 + below(r, 4);
    k.many_names = chance(r, 20);
    for (int& name : k.names)
        name = below(r, int(sizeof NAMES / sizeof NAMES[0]));
    k.base_record = chance(r, 15) ? 250 : 0;
    k.spread = 1 + below(r, 8);
    k.end_percent = below(r, 40);
    static const int STREAM_PERCENTS[] = {0, 20, 50};
    static const int FREE_PERCENTS[] = {0, 10, 40};
    static const int DAMAGE_PERCENTS[] = {0, 3, 15, 40};
    k.stream_percent = pick(r, STREAM_PERCENTS);
    k.free_percent = pick(r, FREE_PERCENTS);
    k.damage_percent = pick(r, DAMAGE_PERCENTS);
    return k;
}

// `buffer` holds a made-up name, of 10 bytes and a 0.
const char* draw_name(Random& r, const Recipe& k, char* buffer)
{
    if (!k.many_names)
        return NAMES[k.names[below(r, k.name_count)]];
    std::snprintf(buffer, SPECTRUM_NAME_LENGTH + 1, "n%-9d", below(r, 300));
    return buffer;
}

void write_raw_record(int sector, const char* name, uint8_t flag, int number, int length)
{
    write_record(image, sector, "", flag, number, length);
    uint8_t* s = sector_at(image, sector);
    std::memcpy(s + FILE_NAME, name, SPECTRUM_NAME_LENGTH);
    seal_sector(s);
}

uint8_t draw_flag(Random& r, const Recipe& k, bool end)
{
    const uint8_t kind = chance(r, k.stream_percent) ? 0 : RECORD_FLAG_FILE;
    return uint8_t(kind | (end ? RECORD_FLAG_EOF : 0));
}

// Every sector on its own: a record of some name with a number near the base.
void lay_scattered(Random& r, const Recipe& k)
{
    char name[SPECTRUM_NAME_LENGTH + 1];
    for (int i = 0; i < image.sector_count; ++i) {
        const bool end = chance(r, k.end_percent);
        write_raw_record(i, draw_name(r, k, name), draw_flag(r, k, end),
                         (k.base_record + below(r, k.spread)) & 0xFF, end ? below(r, 513) : SECTOR_DATA_SIZE);
    }
}

// Whole files, each laid forwards, backwards, every other sector or anywhere,
// later ones overwriting earlier ones where they meet.
void lay_files(Random& r, const Recipe& k)
{
    const int n = image.sector_count;
    const int files = 1 + below(r, k.many_names ? 60 : 6);
    char buffer[SPECTRUM_NAME_LENGTH + 1];
    for (int f = 0; f < files; ++f) {
        const char* name = draw_name(r, k, buffer);
        const int records = 1 + below(r, n < 40 ? n : 40);
        const int start = below(r, n);
        static const int STEPS[] = {1, 1, 2, -1, 0};
        const int step = pick(r, STEPS);
        const bool ends = chance(r, 80);
        const uint8_t kind = chance(r, k.stream_percent) ? 0 : RECORD_FLAG_FILE;
        for (int j = 0; j < records; ++j) {
            const int sector = step == 0 ? below(r, n) : ((start + step * j) % n + n) % n;
            const bool end = ends && j == records - 1;
            write_raw_record(sector, name, uint8_t(kind | (end ? RECORD_FLAG_EOF : 0)), (k.base_record + j) & 0xFF,
                             end ? below(r, 513) : SECTOR_DATA_SIZE);
        }
    }
}

// One fault, chosen from those that change what the chain pass sees.
void damage_sector(Random& r, uint8_t* s)
{
    switch (below(r, 11)) {
    case 0: s[HEADER_CHECKSUM] = uint8_t(s[HEADER_CHECKSUM] + 1 + below(r, 254)); return;
    case 1: s[HEADER_FLAG] &= uint8_t(~HEADER_FLAG_VALID); break;
    case 2: s[RECORD_FLAG] |= RECORD_FLAG_INVALID; break;
    case 3: s[RECORD_CHECKSUM] = uint8_t(s[RECORD_CHECKSUM] + 1 + below(r, 254)); return;
    case 4: s[DATA + below(r, SECTOR_DATA_SIZE)] ^= uint8_t(1 + below(r, 255)); return;
    case 5: set_record_length(s, below(r, 65536)); break;
    case 6: s[RECORD_FLAG] = uint8_t(below(r, 256)); break;
    case 7: s[RECORD_NUMBER] = uint8_t(s[RECORD_NUMBER] + below(r, 5) - 2); break;
    case 8: s[RECORD_FLAG] ^= RECORD_FLAG_EOF; break;
    case 9: s[RECORD_FLAG] ^= RECORD_FLAG_FILE; break;
    default:  // looks free: a right or a wrong record checksum
        s[RECORD_FLAG] = 0;
        set_record_length(s, 0);
        seal_sector(s);
        if (chance(r, 50))
            s[RECORD_CHECKSUM] ^= 1;
        return;
    }
    if (chance(r, 80))
        seal_sector(s);
}

void make_random_image(uint64_t seed)
{
    Random r = {seed};
    static const int SMALL_COUNTS[] = {0, 1, 2, 3, 5, 8};
    const int choice = below(r, 4);
    const int n = choice == 0 ? pick(r, SMALL_COUNTS) : choice == 1 ? CARTRIDGE_MAX_SECTORS : 1 + below(r, 254);
    format_cartridge(image, n);
    if (n == 0)
        return;
    const Recipe k = draw_recipe(r);
    if (chance(r, 50))
        lay_scattered(r, k);
    else
        lay_files(r, k);
    for (int i = 0; i < n; ++i) {
        uint8_t* s = sector_at(image, i);
        if (chance(r, k.free_percent)) {
            s[RECORD_FLAG] = 0;
            set_record_length(s, 0);
            seal_sector(s);
        }
        if (chance(r, k.damage_percent))
            damage_sector(r, s);
    }
    if (chance(r, 2))
        for (int i = 0; i < n; ++i)
            sector_at(image, i)[HEADER_CHECKSUM] ^= 1;
}

// ---------------------------------------------------------------------------
// Mutated real cartridges

// Reads an MDR file into `into`; false when it is missing or not an MDR file.
bool read_mdr(const std::string& path, CartridgeImage& into)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    const size_t n = std::fread(into.storage, 1, sizeof into.storage, f);
    const bool longer = std::fgetc(f) != EOF;
    std::fclose(f);
    const MdrSize size = check_mdr_size(n);
    into.sector_count = size.sector_count;
    return !longer && size.verdict == MDR_SIZE_OK;
}

// Record descriptors copied, moved and changed, whole sectors swapped, the
// cartridge shortened: the faults of a real cartridge's catalogue.
void mutate_sector(Random& r, int i)
{
    const int n = image.sector_count;
    uint8_t* s = sector_at(image, i);
    uint8_t* other = sector_at(image, below(r, n));
    switch (below(r, 4)) {
    case 0: std::memcpy(s + RECORD_FLAG, other + RECORD_FLAG, DATA - RECORD_FLAG); break;
    case 1:
        for (int b = 0; b < SECTOR_SIZE; ++b)
            std::swap(s[b], other[b]);
        return;
    case 2: s[FILE_NAME + below(r, SPECTRUM_NAME_LENGTH)] ^= uint8_t(1 << below(r, 8)); break;
    default: damage_sector(r, s); return;
    }
    if (chance(r, 80))
        seal_sector(s);
}

void mutate_image(uint64_t seed, const CartridgeImage& original)
{
    Random r = {seed};
    std::memcpy(&image, &original, sizeof image);
    if (image.sector_count == 0)
        return;
    const int changes = 1 + below(r, 12);
    for (int j = 0; j < changes; ++j)
        mutate_sector(r, below(r, image.sector_count));
    if (chance(r, 10))
        image.sector_count = below(r, image.sector_count + 1);
}

// ---------------------------------------------------------------------------

::testing::AssertionResult same_as_reference()
{
    // Different leftovers in the two, so that a field the build forgets to write shows.
    std::memset(&built, 0xEE, sizeof built);
    std::memset(&reference, 0x55, sizeof reference);
    const bool named = build_catalogue_tables(image, built);
    const bool reference_named = build_catalogue_tables_reference(image, reference);
    if (named != reference_named)
        return ::testing::AssertionFailure() << "returns " << named << " against " << reference_named;
    const std::string difference = catalogue_difference(image, built, reference);
    if (!difference.empty())
        return ::testing::AssertionFailure() << difference;
    return ::testing::AssertionSuccess();
}

// True while the test should go on.
bool expect_same(const std::string& what, uint64_t seed, int& failures)
{
    const ::testing::AssertionResult result = same_as_reference();
    if (!result) {
        char hex[24];
        std::snprintf(hex, sizeof hex, "%016llx", (unsigned long long)seed);
        ADD_FAILURE() << what << " (seed 0x" << hex << ", " << image.sector_count << " sectors): " << result.message();
        ++failures;
    }
    return failures < FAILURES_SHOWN;
}

TEST(CatalogueReference, random_images)
{
    int failures = 0;
    for (int c = 0; c < RANDOM_IMAGES; ++c) {
        const uint64_t seed = BASE_SEED + uint64_t(c);
        make_random_image(seed);
        if (!expect_same("random image " + std::to_string(c), seed, failures))
            break;
    }
    EXPECT_EQ(failures, 0);
}

// The real cartridges are left out only when ../shared is not there.
const char* const CARTRIDGES[] = {
    LOOPCART_SAMPLES_DIR "/healthy.mdr",
    LOOPCART_SAMPLES_DIR "/damaged.mdr",
    LOOPCART_SAMPLES_DIR "/full.mdr",
    LOOPCART_SAMPLES_DIR "/crowded.mdr",
    LOOPCART_SAMPLES_DIR "/protected.mdr",
    LOOPCART_SAMPLES_DIR "/empty.mdr",
    LOOPCART_SHARED_DIR "/cartridges/zesarux-testmicrodrive.mdr",
    LOOPCART_SHARED_DIR "/cartridges/pico-if1-test_image_32blk.mdr",
    LOOPCART_SHARED_DIR "/cartridges/pico-if1-a1_180.mdr",
};

TEST(CatalogueReference, mutated_cartridges)
{
    static CartridgeImage original;
    int failures = 0;
    for (const char* const& path : CARTRIDGES) {
        if (skipped_without_shared(path))
            continue;
        if (!read_mdr(path, original)) {
            ADD_FAILURE() << "cannot read " << path;
            continue;
        }
        for (int c = 0; c <= MUTATIONS_PER_CARTRIDGE; ++c) {
            // Case 0 is the cartridge as it is.
            const uint64_t seed = BASE_SEED ^ (uint64_t(c) << 32) ^ uint64_t(&path - CARTRIDGES);
            if (c == 0)
                std::memcpy(&image, &original, sizeof image);
            else
                mutate_image(seed, original);
            if (!expect_same(std::string(path) + " mutation " + std::to_string(c), seed, failures))
                return;
        }
    }
    EXPECT_EQ(failures, 0);
}

}  // namespace
