// Fitting a remembered window rectangle onto a work area.
#include "ui/main/window_placement_model.h"

namespace {

struct Span {
    int start;
    int length;
};

// One direction: the length between the smallest and the work area's, the start inside it.
Span fit(int start, int length, int work_start, int work_end, int smallest)
{
    if (length > work_end - work_start)
        length = work_end - work_start;
    if (length < smallest)
        length = smallest;
    if (start + length > work_end)
        start = work_end - length;
    if (start < work_start)
        start = work_start;
    return {start, length};
}

}  // namespace

ScreenRect place_on_work_area(const ScreenRect& window, const ScreenRect& work, int smallest_width,
                              int smallest_height)
{
    const Span x = fit(window.left, window.right - window.left, work.left, work.right, smallest_width);
    const Span y = fit(window.top, window.bottom - window.top, work.top, work.bottom, smallest_height);
    return {x.start, y.start, x.start + x.length, y.start + y.length};
}
