// Rectangles on the screen, and a window moved to lie inside the work area of its
// monitor; every window that sizes itself uses this. Platform-free.
#pragma once

struct ScreenRect {
    int left;
    int top;
    int right;   // exclusive
    int bottom;  // exclusive
};

// `window` moved, at its size, as little as needed to lie inside `area` (the work area
// of the main window's monitor): left or up when it runs over the right or bottom edge,
// right or down when it starts outside; one larger than the area keeps its top-left
// corner inside, so its caption and the left of it stay on the screen.
ScreenRect fit_in_area(ScreenRect window, ScreenRect area);
