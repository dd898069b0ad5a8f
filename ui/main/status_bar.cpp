// The status bar (the common controls' msctls_statusbar32): its creation, parts and texts.
// A part too narrow for its text has the whole text as its tooltip.
#include "ui/main/status_bar.h"
#include <commctrl.h>
#include "ui/main/program_state.h"
#include "ui/main/status_bar_model.h"

namespace {

// The text's width in the bar's font, and room for the part's edges either side: the
// width of "00" follows the font and so the resolution.
int part_width(HWND bar, const std::string& text)
{
    HDC dc = GetDC(bar);
    HGDIOBJ old_font = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(bar, WM_GETFONT, 0, 0)));
    SIZE size = {};
    SIZE margin = {};
    GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
    GetTextExtentPoint32A(dc, "00", 2, &margin);
    SelectObject(dc, old_font);
    ReleaseDC(bar, dc);
    return size.cx + margin.cx;
}

// The parts' widths follow their texts, not the bar's: only the last one grows.
void set_parts(HWND bar, const StatusTexts& shown)
{
    int right[STATUS_PART_COUNT];
    int x = 0;
    for (int i = 0; i < STATUS_PART_COUNT - 1; ++i) {
        x += part_width(bar, shown.parts[i]);
        right[i] = x;
    }
    right[STATUS_PART_COUNT - 1] = -1;  // to the bar's right end
    SendMessageA(bar, SB_SETPARTS, STATUS_PART_COUNT, reinterpret_cast<LPARAM>(right));
}

}  // namespace

void create_status_bar(HWND dialog)
{
    // The dialog's font, so the bar's texts scale with the resolution as the template's do.
    main_window.status_bar =
        CreateWindowExA(0, STATUSCLASSNAMEA, nullptr, WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP | SBARS_TOOLTIPS, 0, 0,
                        0, 0, dialog, nullptr, main_window.instance, nullptr);
    if (!main_window.status_bar)
        return;
    SendMessageA(main_window.status_bar, WM_SETFONT, SendMessageA(dialog, WM_GETFONT, 0, 0), FALSE);
    fit_status_bar();
}

void show_status()
{
    HWND bar = main_window.status_bar;
    if (!bar)
        return;
    const StatusTexts shown = status_texts(cartridge_image, catalogue, selection.selected_file);
    set_parts(bar, shown);
    for (int i = 0; i < STATUS_PART_COUNT; ++i) {
        SendMessageA(bar, SB_SETTEXTA, WPARAM(i), reinterpret_cast<LPARAM>(shown.parts[i].c_str()));
        SendMessageA(bar, SB_SETTIPTEXTA, WPARAM(i), reinterpret_cast<LPARAM>(shown.parts[i].c_str()));
    }
}

void fit_status_bar()
{
    HWND bar = main_window.status_bar;
    if (!bar)
        return;
    // The bar places itself along the bottom of its parent at any WM_SIZE.
    SendMessageA(bar, WM_SIZE, 0, 0);
}

int status_bar_height()
{
    RECT r = {};
    if (!main_window.status_bar || !GetWindowRect(main_window.status_bar, &r))
        return 0;
    return r.bottom - r.top;
}
