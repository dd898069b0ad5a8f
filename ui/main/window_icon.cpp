// The program's icon given to a window at the two sizes the system draws it.
#include "ui/main/window_icon.h"
#include "resources/resource_ids.h"
#include "ui/main/program_state.h"

namespace {

// LR_SHARED: the system loads each size once and keeps it for the program's life, so
// every window that opens can be given the same handles and none is destroyed with it.
HICON program_icon(int width_metric, int height_metric)
{
    return static_cast<HICON>(LoadImageA(main_window.instance, MAKEINTRESOURCEA(IDI_LOOPCART), IMAGE_ICON,
                                         GetSystemMetrics(width_metric), GetSystemMetrics(height_metric), LR_SHARED));
}

}  // namespace

void show_program_icon(HWND window)
{
    SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(program_icon(SM_CXSMICON, SM_CYSMICON)));
    SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(program_icon(SM_CXICON, SM_CYICON)));
}
