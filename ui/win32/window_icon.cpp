// The program's icon given to a window at the two sizes the system draws it.
#include "ui/win32/window_icon.h"
#include "resources/resource_ids.h"

namespace {

// LR_SHARED: the system loads each size once and keeps it for the program's life, so
// every window that opens can be given the same handles and none is destroyed with it.
HICON program_icon(HINSTANCE instance, int width_metric, int height_metric)
{
    return static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_LOOPCART), IMAGE_ICON,
                                         GetSystemMetrics(width_metric), GetSystemMetrics(height_metric), LR_SHARED));
}

}  // namespace

void show_program_icon(HWND window)
{
    // The instance whose template made the window: the program's, or a test program's.
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE));
    SendMessageA(window, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(program_icon(instance, SM_CXSMICON, SM_CYSMICON)));
    SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(program_icon(instance, SM_CXICON, SM_CYICON)));
}
