// The catalogue list's row texts, the ascending/descending cycle of heading
// clicks and which order each column's sort param asks for.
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

// Two files whose name order and size order disagree: 0 "beta" (1024 bytes), 1 "alpha" (100 bytes).
TEST(CompareListRows, each_column_and_direction_picks_its_order)
{
    format_cartridge(image, 6);
    lay_records(image, 0, "0b", "beta", 512);
    lay_records(image, 3, "a", "alpha", 100);
    ASSERT_TRUE(build_catalogue_tables(image, catalogue));
    ASSERT_EQ(catalogue.file_count, 2);
    struct Case { int sort_param, sign; };
    const Case cases[] = {
        {2 * COLUMN_E, -1},    {2 * COLUMN_E + 1, -1},     // catalogue order in either direction
        {2 * COLUMN_T, -1},    {2 * COLUMN_T + 1, -1},
        {2 * COLUMN_NAME, 1},  {2 * COLUMN_NAME + 1, -1},  // "alpha" before "beta"
        {2 * COLUMN_SIZE, 1},  {2 * COLUMN_SIZE + 1, -1},  // 100 before 1024
        {8, 0},                {9, 0},                     // no such column: all equal
    };
    for (const Case& c : cases)
        EXPECT_EQ(sign(compare_list_rows(image, catalogue, 0, 1, c.sort_param)), c.sign) << c.sort_param;
}

}  // namespace
