// Moving a window inside the work area of its screen.
#include "ui/win32/screen_rect_model.h"

namespace {

// How far to move [low, high) along one axis to lie in [area_low, area_high).
int shift_into(int low, int high, int area_low, int area_high)
{
    int shift = 0;
    if (high > area_high)
        shift = area_high - high;
    if (low + shift < area_low)
        shift = area_low - low;
    return shift;
}

}  // namespace

ScreenRect fit_in_area(ScreenRect window, ScreenRect area)
{
    int dx = shift_into(window.left, window.right, area.left, area.right);
    int dy = shift_into(window.top, window.bottom, area.top, area.bottom);
    return {window.left + dx, window.top + dy, window.right + dx, window.bottom + dy};
}
