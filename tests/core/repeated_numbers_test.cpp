// Repeated sector numbers: which sectors count (a valid header, free sectors
// and the FORMAT mark included), their positions in order, the summary's count
// and verdict while the catalogue stays as it was; the real cartridges spoiled
// by a copied or an appended sector.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>
#include "image/cartridge_summary.h"
#include "image/catalogue.h"
#include "image/repeated_numbers.h"
#include "tests/support/cartridge_builder.h"
#include "tests/support/image_files.h"
#include "tests/support/test_files.h"

namespace {

CartridgeImage image;
CartridgeImage real;
Catalogue catalogue;

using Repeats = std::vector<std::pair<int, std::vector<int>>>;  // each number and its positions

Repeats found_repeats()
{
    RepeatedNumbers repeats;
    find_repeated_numbers(image, repeats);
    Repeats found;
    for (int k = 0; k < repeats.count; ++k) {
        const RepeatedNumber& r = repeats.numbers[k];
        const int* first = repeats.sectors + r.first;
        found.push_back({r.number, std::vector<int>(first, first + r.sector_count)});
    }
    return found;
}

// Gives sector `sector` number `number` under a header checksum that holds.
void renumber(int sector, int number)
{
    uint8_t* s = sector_at(image, sector);
    s[SECTOR_NUMBER] = uint8_t(number);
    s[HEADER_CHECKSUM] = uint8_t(sum_mod_255(s, HEADER_CHECKSUM));
}

struct Case {
    const char* what;
    void (*build)();  // on a formatted cartridge of 8 sectors, numbers 8 at position 0 down to 1
    Repeats repeats;
};

const Case CASES[] = {
    {"a formatted cartridge", [] {}, {}},
    {"a used sector copied over a free one: both whole files",
     [] {
         lay_records(image, 2, "a", "prog");
         copy_sector(image, 2, 5);
     },
     {{6, {2, 5}}}},
    {"a dump that read past one turn: the first three again at the end",
     [] {
         lay_records(image, 0, "0b", "prog");
         for (int p = 0; p < 3; ++p)
             append_sector_copy(image, p);
     },
     {{8, {0, 8}}, {7, {1, 9}}, {6, {2, 10}}}},
    {"free sectors repeated count", [] { renumber(6, 5); }, {{5, {3, 6}}}},
    {"one number at three positions", [] { renumber(1, 2); renumber(4, 2); }, {{2, {1, 4, 6}}}},
    {"two numbers, in the order of their first position",
     [] {
         renumber(7, 3);
         renumber(6, 8);
     },
     {{8, {0, 6}}, {3, {5, 7}}}},
    {"the FORMAT mark repeated counts",
     [] {
         write_format_mark(image, 0);
         append_sector_copy(image, 0);
     },
     {{8, {0, 8}}}},
    {"the FORMAT mark sharing its number with a used sector",
     [] {
         write_format_mark(image, 0);
         lay_records(image, 3, "a", "prog");
         renumber(3, 8);
     },
     {{8, {0, 3}}}},
    {"a copy whose header checksum fails does not count",
     [] {
         lay_records(image, 2, "a", "prog");
         copy_sector(image, 2, 5);
         ++sector_at(image, 5)[HEADER_CHECKSUM];
     },
     {}},
    {"a copy whose header flag is clear does not count",
     [] {
         copy_sector(image, 2, 5);
         sector_at(image, 5)[HEADER_FLAG] = 0;
         renumber(5, 6);  // its header checksum holds
     },
     {}},
    {"a bad record or data does not hide the number",
     [] {
         lay_records(image, 2, "a", "prog");
         copy_sector(image, 2, 5);
         ++sector_at(image, 5)[DATA_CHECKSUM];
         ++sector_at(image, 5)[RECORD_CHECKSUM];
     },
     {{6, {2, 5}}}},
};

TEST(RepeatedNumbers, counts_every_sector_with_a_valid_header)
{
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        format_cartridge(image, 8, "REPEATS");
        c.build();
        EXPECT_EQ(found_repeats(), c.repeats);
        for (int i = 0; i < image.sector_count; ++i) {
            bool listed = false;
            for (const auto& [number, sectors] : c.repeats)
                for (int s : sectors)
                    listed = listed || s == i;
            EXPECT_EQ(sector_number_repeated(image, i), listed) << "sector " << i;
        }
        build_catalogue_tables(image, catalogue);
        EXPECT_EQ(summarise_cartridge(image, catalogue).repeated_numbers, int(c.repeats.size()));
    }
}

// The case: two whole one-record files of one name, each a sound
// entry as the catalogue has always built them; only the repeat tells.
TEST(RepeatedNumbers, make_a_cartridge_of_whole_entries_damaged)
{
    format_cartridge(image, 8, "REPEATS");
    lay_records(image, 2, "a", "prog");
    ASSERT_TRUE(build_catalogue_tables(image, catalogue));
    ASSERT_TRUE(cartridge_sound(summarise_cartridge(image, catalogue)));

    copy_sector(image, 2, 5);
    ASSERT_TRUE(build_catalogue_tables(image, catalogue));
    ASSERT_EQ(catalogue.file_count, 2);
    EXPECT_FALSE(damaged(image, catalogue, 0));
    EXPECT_FALSE(damaged(image, catalogue, 1));
    const CartridgeSummary summary = summarise_cartridge(image, catalogue);
    EXPECT_EQ(summary.sectors_bad, 0);
    EXPECT_EQ(summary.damaged_entries, 0);
    EXPECT_EQ(summary.repeated_numbers, 1);
    EXPECT_FALSE(cartridge_sound(summary));
}

// Each real cartridge, sound as it is, spoiled by a used sector copied over
// another position and by one appended: the number is found at both.
TEST(RepeatedNumbers, real_cartridges_spoiled_by_a_repeated_sector)
{
    SKIP_WITHOUT_SHARED(SHARED);
    for (const char* file : {"zesarux-testmicrodrive.mdr", "pico-if1-test_image_32blk.mdr", "pico-if1-a1_180.mdr"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(load_image(SHARED + file, image));
        ASSERT_TRUE(build_catalogue_tables(image, catalogue));
        ASSERT_TRUE(cartridge_sound(summarise_cartridge(image, catalogue)));
        EXPECT_EQ(found_repeats(), Repeats{});
        const int used = first_sector(catalogue, 0);
        const int number = sector_number(sector_at(image, used));
        const int other = used == 0 ? 1 : 0;
        real = image;

        copy_sector(image, used, other);
        EXPECT_EQ(found_repeats(), (Repeats{{number, {std::min(used, other), std::max(used, other)}}}));
        build_catalogue_tables(image, catalogue);
        EXPECT_EQ(summarise_cartridge(image, catalogue).repeated_numbers, 1);
        EXPECT_FALSE(cartridge_sound(summarise_cartridge(image, catalogue)));

        image = real;
        append_sector_copy(image, used);
        EXPECT_EQ(found_repeats(), (Repeats{{number, {used, real.sector_count}}}));
        EXPECT_EQ(write_protect(image), write_protect(real));
        build_catalogue_tables(image, catalogue);
        EXPECT_FALSE(cartridge_sound(summarise_cartridge(image, catalogue)));
    }
}

}  // namespace
