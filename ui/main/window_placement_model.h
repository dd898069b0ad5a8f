// Where a remembered window goes on the screens there are now, without windows: at least
// its smallest size, and wholly on the work area of the monitor nearest to it. Platform-free.
#pragma once

struct ScreenRect {
    int left;
    int top;
    int right;
    int bottom;
};

// `window` made `smallest_width` x `smallest_height` at least, then shrunk to `work` where
// it is larger (never below the smallest), then moved onto `work`: a window larger than
// the work area even so keeps its top left corner on it, so the title bar can be reached.
ScreenRect place_on_work_area(const ScreenRect& window, const ScreenRect& work, int smallest_width,
                              int smallest_height);
