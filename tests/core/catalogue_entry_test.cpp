// An entry's damage mark and kind letter, and the orders by name, size and
// catalogue index that the window's columns and the command line's --sort use.
#include <gtest/gtest.h>
#include "image/catalogue_entry.h"
#include "tests/support/cartridge_builder.h"

namespace {

CartridgeImage image;
Catalogue catalogue;

// Catalogue order: 0 "zeta" (file, 1024 bytes), 1 "alpha" (stream, 0 bytes),
// 2 "Mid" (file, damaged: no end-of-file record), 3 "\x80gr" (file, 100 bytes).
void build_four_files()
{
    format_cartridge(image, 20);
    lay_records(image, 0, "0b", "zeta", 512);
    lay_records(image, 3, "a", "alpha", 0, false);
    lay_records(image, 5, "01", "Mid");
    lay_records(image, 8, "a", "\x80gr", 100);
    ASSERT_TRUE(build_catalogue_tables(image, catalogue));
    ASSERT_EQ(catalogue.file_count, 4);
}

TEST(CatalogueEntry, marks_damage_and_kind)
{
    build_four_files();
    const char marks[] = {' ', ' ', '*', ' '};
    const char kinds[] = {'F', 'S', 'F', 'F'};
    const int32_t sizes[] = {1024, 0, 1024, 100};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(damage_mark(image, catalogue, k), marks[k]) << k;
        EXPECT_EQ(kind_letter(image, catalogue, k), kinds[k]) << k;
        EXPECT_EQ(catalogue.entries[k].file_size, sizes[k]) << k;
    }
}

int sign(int v) { return (v > 0) - (v < 0); }

TEST(CompareCatalogueEntries, orders_by_raw_name_by_size_or_by_catalogue_order)
{
    build_four_files();
    struct Case { int a, b; CatalogueSort sort; bool descending; int sign; };
    const Case cases[] = {
        // Names as unsigned raw codes: "Mid" < "alpha" < "zeta" < "\x80gr".
        {2, 1, SORT_NAME, false, -1}, {1, 0, SORT_NAME, false, -1}, {0, 3, SORT_NAME, false, -1},
        {3, 0, SORT_NAME, false, 1},  {0, 0, SORT_NAME, false, 0},
        {2, 1, SORT_NAME, true, 1},   {0, 3, SORT_NAME, true, 1},
        // Sizes: 1024, 0, 1024, 100.
        {1, 3, SORT_SIZE, false, -1}, {0, 3, SORT_SIZE, false, 1}, {0, 2, SORT_SIZE, false, 0},
        {1, 3, SORT_SIZE, true, 1},   {3, 0, SORT_SIZE, true, 1},
        // Catalogue order: by index.
        {0, 3, SORT_CATALOGUE, false, -1}, {3, 0, SORT_CATALOGUE, false, 1}, {3, 0, SORT_CATALOGUE, true, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sign(compare_catalogue_entries(image, catalogue, c.a, c.b, c.sort, c.descending)), c.sign)
            << c.a << " " << c.b << " " << c.sort << " " << c.descending;
}

TEST(CompareCatalogueEntries, compares_all_ten_bytes_of_the_name)
{
    format_cartridge(image, 4);
    lay_records(image, 0, "a", "abcdefghiZ");
    lay_records(image, 1, "a", "abcdefghiA");
    ASSERT_TRUE(build_catalogue_tables(image, catalogue));
    ASSERT_EQ(catalogue.file_count, 2);
    EXPECT_GT(compare_catalogue_entries(image, catalogue, 0, 1, SORT_NAME, false), 0);
    EXPECT_LT(compare_catalogue_entries(image, catalogue, 0, 1, SORT_NAME, true), 0);
}

}  // namespace
