// The main window's layout for client sizes from the smallest to maximised: the map's
// grid from the width, the list and the buttons taking the height the map leaves, the
// margins of the template kept.
#include <gtest/gtest.h>
#include "ui/main/window_layout_model.h"

namespace {

// The template at 96 dpi, cells of 18 x 13: 22 columns of 12 rows below it today.
constexpr TemplateLayout TEMPLATE_96 = {416, 317, 8, 286, 309, 57, 278, 20};

struct LayoutCase {
    const char* name;
    ClientSize client;
    int columns, rows, map_x, map_y, shift;
};

// 416 x 502 is the smallest: 317 + a margin of 8 + the map's 157 + the bar's 20.
const LayoutCase CASES[] = {
    {"smallest", {416, 502}, 22, 12, 9, 317, 0},
    {"taller: all of it to the list", {416, 602}, 22, 12, 9, 417, 100},
    {"wider: 31 columns of 9 rows, 3 rows to the list", {578, 502}, 31, 9, 9, 356, 39},
    {"maximised", {1280, 960}, 70, 4, 9, 879, 562},
    {"wider than 254 cells: one row, centred", {6000, 502}, 254, 1, 713, 460, 143},
    {"smaller than the smallest: laid out as the smallest", {300, 400}, 22, 12, 9, 317, 0},
};

}  // namespace

TEST(WindowLayout, the_map_takes_the_width_and_the_list_the_height)
{
    const ClientSize smallest = smallest_client_size(TEMPLATE_96, 18, 13);
    EXPECT_EQ(smallest.width, 416);
    EXPECT_EQ(smallest.height, 502);
    for (const LayoutCase& c : CASES) {
        SCOPED_TRACE(c.name);
        const WindowLayout l = window_layout(TEMPLATE_96, 18, 13, c.client);
        EXPECT_EQ(l.map.map_columns, c.columns);
        EXPECT_EQ(l.map.map_rows, c.rows);
        EXPECT_EQ(l.map.cell_width, 18) << "cells keep their size";
        EXPECT_EQ(l.map.cell_height, 13);
        EXPECT_EQ(l.map_x, c.map_x);
        EXPECT_EQ(l.map_y, c.map_y);
        EXPECT_EQ(l.shift, c.shift);
        EXPECT_EQ(l.list_height, 221 + c.shift);
        EXPECT_EQ(l.button_top, 286 + c.shift);
    }
}

// Whatever the size: the template's margin below the button row stays there and below
// the map, the map lies inside the client area, and nothing moves up.
TEST(WindowLayout, keeps_the_templates_margins_at_every_size)
{
    const int margin = TEMPLATE_96.client_height - TEMPLATE_96.button_bottom;
    for (int width = 416; width < 3000; width += 37)
        for (int height = 502; height < 1400; height += 41) {
            const WindowLayout l = window_layout(TEMPLATE_96, 18, 13, {width, height});
            SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
            ASSERT_GE(l.shift, 0);
            ASSERT_EQ(l.map_y - (TEMPLATE_96.button_bottom + l.shift), margin);
            ASSERT_EQ(height - TEMPLATE_96.status_height - (l.map_y + l.map.map_height + 1), margin);
            ASSERT_GE(l.map_x, TEMPLATE_96.left_margin / 2);
            ASSERT_LE(l.map_x + l.map.map_width + 1, width);
            ASSERT_GE(l.map.map_columns * l.map.map_rows, CARTRIDGE_MAX_SECTORS);
        }
}
