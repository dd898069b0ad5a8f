// Reading and writing the window's placement, fitted onto today's monitors by
// window_placement_model.h.
#include "ui/main/window_placement.h"
#include "ui/main/window_layout.h"
#include "ui/main/window_placement_model.h"
#include "ui/win32/settings.h"

namespace {

constexpr char PLACEMENT_SETTING[] = "WindowPlacement";

ScreenRect screen_rect(const RECT& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

// A placement's normal rectangle is in workspace coordinates: the screen's less the
// primary monitor's taskbar at the top or left.
POINT workspace_origin()
{
    MONITORINFO primary = {};
    primary.cbSize = sizeof primary;
    GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &primary);
    return {primary.rcWork.left - primary.rcMonitor.left, primary.rcWork.top - primary.rcMonitor.top};
}

}  // namespace

void restore_window_placement(HWND dialog)
{
    WINDOWPLACEMENT placement = {};
    if (!read_setting_bytes(PLACEMENT_SETTING, &placement, sizeof placement) ||
        placement.length != sizeof placement)
        return;
    const POINT origin = workspace_origin();
    RECT on_screen = placement.rcNormalPosition;
    OffsetRect(&on_screen, origin.x, origin.y);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromRect(&on_screen, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    const SIZE smallest = smallest_main_window();
    const ScreenRect r = place_on_work_area(screen_rect(on_screen), screen_rect(monitor.rcWork), smallest.cx,
                                            smallest.cy);
    placement.rcNormalPosition = {r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
    // Never minimised at the start: maximised when it was, or was before it was minimised.
    const bool maximised = placement.showCmd == SW_SHOWMAXIMIZED ||
                           (placement.showCmd == SW_SHOWMINIMIZED && (placement.flags & WPF_RESTORETOMAXIMIZED));
    placement.showCmd = maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    placement.flags = 0;
    SetWindowPlacement(dialog, &placement);
}

void save_window_placement(HWND dialog)
{
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    if (GetWindowPlacement(dialog, &placement))
        write_setting_bytes(PLACEMENT_SETTING, &placement, sizeof placement);
}
