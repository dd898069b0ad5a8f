// The catalogue list's row texts, the ascending/descending cycle of heading
// clicks and the comparison of rows by name, size and catalogue order.
#include <gtest/gtest.h>
#include <cstring>
#include "tests/support/cartridge_builder.h"
#include "ui/main/catalogue_list_model.h"

namespace {

CartridgeImage image;
Catalogue catalogue;

TEST(ListText, writes_numbers_and_single_characters_before_the_fixed_terminator)
{
    ListText buffer;
    std::memset(buffer.text, 'x', sizeof buffer.text);
    struct Case { uint32_t value; const char* text; };
    const Case cases[] = {{0, "0"}, {7, "7"}, {10, "10"}, {1024, "1024"}, {130048, "130048"}, {4294967295u, "4294967295"}};
    for (const Case& c : cases)
        EXPECT_STREQ(list_number_text(buffer, c.value), c.text);
    // After a long number the one-character texts must not carry its digits along.
    EXPECT_STREQ(list_char_text(buffer, '*'), "*");
    EXPECT_STREQ(list_char_text(buffer, ' '), " ");
    EXPECT_STREQ(list_number_text(buffer, 5), "5");
}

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

TEST(RowTexts, mark_damage_and_kind)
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

TEST(ColumnSortParam, sorts_ascending_then_descending_on_repeated_clicks)
{
    int last = 0;  // as every build leaves it
    struct Click { int column, sort_param, last_after; };
    const Click clicks[] = {
        {COLUMN_E, 1, -1},           // the first click on "E" after a build counts as a second one
        {COLUMN_NAME, 4, COLUMN_NAME}, {COLUMN_NAME, 5, -1}, {COLUMN_NAME, 4, COLUMN_NAME},
        {COLUMN_SIZE, 6, COLUMN_SIZE}, {COLUMN_NAME, 4, COLUMN_NAME}, {COLUMN_SIZE, 6, COLUMN_SIZE},
        {COLUMN_SIZE, 7, -1},        {COLUMN_T, 2, COLUMN_T},       {COLUMN_E, 0, COLUMN_E},
    };
    for (const Click& c : clicks) {
        EXPECT_EQ(column_sort_param(c.column, last), c.sort_param) << c.column;
        EXPECT_EQ(last, c.last_after) << c.column;
    }
}

int sign(int v) { return (v > 0) - (v < 0); }

TEST(CompareCatalogueEntries, orders_by_raw_name_by_size_or_by_catalogue_order)
{
    build_four_files();
    struct Case { int a, b, sort_param, sign; };
    const Case cases[] = {
        // Names as unsigned raw codes: "Mid" < "alpha" < "zeta" < "\x80gr".
        {2, 1, 4, -1}, {1, 0, 4, -1}, {0, 3, 4, -1}, {3, 0, 4, 1}, {0, 0, 4, 0},
        {2, 1, 5, 1},  {0, 3, 5, 1},
        // Sizes: 1024, 0, 1024, 100.
        {1, 3, 6, -1}, {0, 3, 6, 1}, {0, 2, 6, 0}, {1, 3, 7, 1}, {3, 0, 7, 1},
        // "E" and "T": catalogue order whatever the direction.
        {0, 3, 0, -1}, {3, 0, 1, 1}, {1, 2, 2, -1}, {2, 1, 3, 1}, {0, 3, 1, -1},
        // No such column: all equal.
        {0, 3, 8, 0}, {3, 0, 9, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sign(compare_catalogue_entries(image, catalogue, c.a, c.b, c.sort_param)), c.sign)
            << c.a << " " << c.b << " " << c.sort_param;
}

TEST(CompareCatalogueEntries, compares_all_ten_bytes_of_the_name)
{
    format_cartridge(image, 4);
    lay_records(image, 0, "a", "abcdefghiZ");
    lay_records(image, 1, "a", "abcdefghiA");
    ASSERT_TRUE(build_catalogue_tables(image, catalogue));
    ASSERT_EQ(catalogue.file_count, 2);
    EXPECT_GT(compare_catalogue_entries(image, catalogue, 0, 1, 4), 0);
    EXPECT_LT(compare_catalogue_entries(image, catalogue, 0, 1, 5), 0);
}

}  // namespace
