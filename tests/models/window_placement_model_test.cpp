// A remembered window rectangle fitted onto the work area of today's monitor: kept where it
// fits, moved in from beyond an edge or a monitor no longer there, never below the smallest
// size, never larger than the work area unless the smallest size is.
#include <gtest/gtest.h>
#include "ui/main/window_placement_model.h"

namespace {

// A 1280 x 1024 screen with a taskbar of 40 pixels at the bottom.
constexpr ScreenRect WORK = {0, 0, 1280, 984};

struct PlacementCase {
    const char* name;
    ScreenRect remembered;
    ScreenRect placed;
};

// The smallest window is 430 x 540.
const PlacementCase CASES[] = {
    {"inside: kept", {100, 50, 700, 650}, {100, 50, 700, 650}},
    {"over the right and bottom edges: moved in", {1000, 800, 1600, 1400}, {680, 384, 1280, 984}},
    {"on a monitor to the left that is gone: moved in", {-1700, 100, -1100, 700}, {0, 100, 600, 700}},
    {"above the top: its title bar brought back", {200, -300, 800, 300}, {200, 0, 800, 600}},
    {"smaller than the smallest: grown", {10, 10, 210, 110}, {10, 10, 440, 550}},
    {"larger than the work area: shrunk to it", {-50, -50, 1500, 1200}, {0, 0, 1280, 984}},
};

}  // namespace

TEST(WindowPlacement, lies_wholly_on_the_work_area_and_is_never_below_the_smallest_size)
{
    for (const PlacementCase& c : CASES) {
        SCOPED_TRACE(c.name);
        const ScreenRect r = place_on_work_area(c.remembered, WORK, 430, 540);
        EXPECT_EQ(r.left, c.placed.left);
        EXPECT_EQ(r.top, c.placed.top);
        EXPECT_EQ(r.right, c.placed.right);
        EXPECT_EQ(r.bottom, c.placed.bottom);
    }
}

TEST(WindowPlacement, a_work_area_smaller_than_the_smallest_window_keeps_its_top_left_corner_on_it)
{
    // A 640 x 480 screen at 144 dpi, where the smallest window is 645 x 810.
    const ScreenRect small = {0, 0, 640, 480};
    const ScreenRect r = place_on_work_area({300, 200, 945, 1010}, small, 645, 810);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right - r.left, 645);
    EXPECT_EQ(r.bottom - r.top, 810);
}
