// Disabling a control that has the focus first moves the focus on, so the
// keyboard is never left on a dead control.
#include "ui/win32/control_state.h"

void enable_control(HWND control, bool enabled)
{
    if (!enabled && GetFocus() == control) {
        HWND dialog = GetParent(control);
        // Skips disabled and hidden controls; a dialog always keeps "Open..." and the list.
        HWND next = GetNextDlgTabItem(dialog, control, FALSE);
        if (next && next != control)
            SendMessageA(dialog, WM_NEXTDLGCTL, WPARAM(next), TRUE);
    }
    EnableWindow(control, enabled);
}
