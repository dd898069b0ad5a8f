// "Write protected" drawn as a right-aligned label in its colours, and its clicks, which
// toggle without taking the keyboard focus.
#include "ui/main/write_protected_button.h"
#include "resources/resource_ids.h"
#include "ui/main/label_text.h"
#include "ui/main/program_state.h"

namespace {

// A button takes the focus on a click and then draws its focus rectangle: the label never
// did, so the press is turned into the click alone. The mnemonic's BM_CLICK comes here too.
LRESULT CALLBACK write_protected_proc(HWND button, UINT message, WPARAM w, LPARAM l)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        SendMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(IDC_WRITE_PROTECTED, BN_CLICKED), LPARAM(button));
        return 0;
    case WM_LBUTTONDBLCLK:
        return 0;  // its first click has toggled
    default:
        return CallWindowProcA(write_protected_procedure, button, message, w, l);
    }
}

// A check box in the text's colour left of the text, ticked while the cartridge is
// protected: off, the label reads as a box to tick, not as a disabled control.
void draw_check_box(HDC dc, const RECT& text, COLORREF colour, bool ticked)
{
    const int side = (text.bottom - text.top) * 3 / 4;
    const int gap = side / 2;
    RECT box = {text.left - gap - side, text.top + (text.bottom - text.top - side) / 2, 0, 0};
    box.right = box.left + side;
    box.bottom = box.top + side;
    HBRUSH brush = CreateSolidBrush(colour);
    FrameRect(dc, &box, brush);
    DeleteObject(brush);
    if (!ticked)
        return;
    const int width = side / 6 > 1 ? side / 6 : 1;
    HPEN pen = CreatePen(PS_SOLID, width, colour);
    HGDIOBJ old_pen = SelectObject(dc, pen);
    const POINT tick[] = {{box.left + side / 4, box.top + side / 2},
                          {box.left + side * 5 / 12, box.top + side * 3 / 4},
                          {box.right - side / 4, box.top + side / 4}};
    Polyline(dc, tick, 3);
    SelectObject(dc, old_pen);
    DeleteObject(pen);
}

}  // namespace

void attach_write_protected(HWND button)
{
    write_protected_procedure =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(button, GWLP_WNDPROC, LONG_PTR(write_protected_proc)));
}

BOOL draw_write_protected(const DRAWITEMSTRUCT* item)
{
    if (item->CtlID != IDC_WRITE_PROTECTED)
        return FALSE;
    HDC dc = item->hDC;
    RECT r = item->rcItem;
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    char text[32] = {};
    GetWindowTextA(item->hwndItem, text, sizeof text);
    HGDIOBJ old_font = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(item->hwndItem, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    const COLORREF colour = label_text_colour(label_colour(IDC_WRITE_PROTECTED, panel_flags, image_modified));
    SetTextColor(dc, colour);
    // As a static with SS_RIGHT draws; the underline follows the window's keyboard cues.
    UINT format = DT_RIGHT | DT_EXPANDTABS | DT_WORDBREAK | ((item->itemState & ODS_NOACCEL) ? DT_HIDEPREFIX : 0);
    DrawTextA(dc, text, -1, &r, format);
    RECT extent = r;
    DrawTextA(dc, text, -1, &extent, format | DT_CALCRECT);
    RECT text_box = {r.right - (extent.right - extent.left), r.top, r.right, r.top + (extent.bottom - extent.top)};
    draw_check_box(dc, text_box, colour, write_protect(cartridge_image) != 0);
    if ((item->itemState & ODS_FOCUS) && !(item->itemState & ODS_NOFOCUSRECT)) {
        RECT focus = {r.right - (extent.right - extent.left) - 1, r.top, r.right, r.bottom};
        if (focus.left < r.left)
            focus.left = r.left;
        DrawFocusRect(dc, &focus);
    }
    SelectObject(dc, old_font);
    return TRUE;
}
