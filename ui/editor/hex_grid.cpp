// The hex grid's Win32 glue: grid_proc turns the list box's keys, characters and clicks
// into calls of the grid's model, and draw_grid_row paints the cells the model lays out,
// text with TextOutA and the character column as glyph indices of the Spectrum font.
#include "ui/editor/hex_grid.h"
#include <commctrl.h>
#include "ui/win32/spectrum_font.h"

uint8_t edit_copy[SECTOR_SIZE];
HexGridState hex_grid;

namespace {

// The list box's own window procedure, which the grid hands on to; set by attach_grid.
WNDPROC grid_list_procedure = nullptr;

COLORREF colour_of(GridColour colour)
{
    const GridRgb& c = GRID_RGB[colour];
    return RGB(c.red, c.green, c.blue);
}

void repaint_grid(HWND list_box)
{
    RedrawWindow(list_box, nullptr, nullptr, RDW_INVALIDATE);
}

// Wine's list box ignores LB_SETCURSEL when it has LBS_NOSEL: it neither moves its caret
// nor scrolls. The cursor's row is therefore also scrolled into view by hand, as far as
// LB_SETCURSEL would scroll it (just enough for the whole row to show); where LB_SETCURSEL
// has scrolled already, the row is in view and nothing more happens.
void make_cursor_row_current(HWND list_box)
{
    int row = hex_grid.cursor_index / GRID_BYTES_PER_ROW;
    SendMessageA(list_box, LB_SETCURSEL, WPARAM(row), 0);
    RECT client;
    GetClientRect(list_box, &client);
    int top = int(SendMessageA(list_box, LB_GETTOPINDEX, 0, 0));
    int wanted = top_row_showing(row, top, client.bottom / hex_grid.row_height);
    if (wanted != top)
        SendMessageA(list_box, LB_SETTOPINDEX, WPARAM(wanted), 0);
}

// The current position carries each piece on from where the last one ended; runs of text
// cells in the same colours go out in one call.
void draw_cells(HDC dc, const GridRow& row)
{
    char run[GRID_ROW_CELLS];
    int i = 0;
    while (i < row.cell_count) {
        const RowCell& cell = row.cells[i];
        SetTextColor(dc, colour_of(cell.text));
        SetBkColor(dc, colour_of(cell.background));
        if (cell.kind == CELL_GLYPH) {
            WORD glyph = cell.glyph;  // ETO_GLYPH_INDEX reads the string as 16-bit glyph indices
            ExtTextOutA(dc, 0, 0, ETO_GLYPH_INDEX, nullptr, reinterpret_cast<LPCSTR>(&glyph), 1, nullptr);
            ++i;
            continue;
        }
        int length = 0;
        do {
            run[length++] = row.cells[i++].character;
        } while (i < row.cell_count && row.cells[i].kind != CELL_GLYPH && row.cells[i].text == cell.text &&
                 row.cells[i].background == cell.background);
        TextOutA(dc, 0, 0, run, length);
    }
}

void on_character(HWND list_box, WPARAM code)
{
    GridCharResult result = grid_char(hex_grid, edit_copy, uint8_t(code & 0xFF));
    if (!result.accepted)
        return;
    if (result.cursor_advanced)
        make_cursor_row_current(list_box);
    repaint_grid(list_box);
    SendMessageA(GetParent(list_box), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list_box), GRID_EDITED),
                 reinterpret_cast<LPARAM>(list_box));
}

// Returns false when the key is not the grid's and goes to the list box.
bool on_key(HWND list_box, WPARAM key)
{
    switch (grid_key(hex_grid, int(key))) {
    case KEY_EFFECT_NOT_MINE:
        return false;
    case KEY_EFFECT_NONE:
        return true;
    case KEY_EFFECT_MOVED:
        make_cursor_row_current(list_box);
        repaint_grid(list_box);
        return true;
    case KEY_EFFECT_REPAINT:
        repaint_grid(list_box);
        return true;
    }
    return true;
}

void on_click(HWND list_box, LPARAM position)
{
    POINT point = {short(LOWORD(position)), short(HIWORD(position))};
    POINT on_screen = point;
    ClientToScreen(list_box, &on_screen);
    int row = LBItemFromPt(list_box, on_screen, FALSE);
    if (grid_hit_test(hex_grid, row, point.x))
        repaint_grid(list_box);
}

// The character the key's translation has queued behind it (Escape's 0x1B, Ctrl+Enter's
// 0x0A) is taken off the queue, so that no way out also types a byte.
void drop_queued_character(HWND list_box, WPARAM character)
{
    MSG queued;
    if (PeekMessageA(&queued, list_box, WM_CHAR, WM_CHAR, PM_NOREMOVE) && queued.wParam == character)
        PeekMessageA(&queued, list_box, WM_CHAR, WM_CHAR, PM_REMOVE);
}

// What the dialog manager would do with the key had the grid not taken it.
void leave_grid(HWND list_box, GridExit exit)
{
    HWND dialog = GetParent(list_box);
    switch (exit) {
    case GRID_EXIT_NONE:
        return;
    case GRID_EXIT_NEXT_CONTROL:
    case GRID_EXIT_PREVIOUS_CONTROL:
        drop_queued_character(list_box, '\t');
        SendMessageA(dialog, WM_NEXTDLGCTL, exit == GRID_EXIT_PREVIOUS_CONTROL, FALSE);
        return;
    case GRID_EXIT_CANCEL:
        drop_queued_character(list_box, 0x1B);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(GetDlgItem(dialog, IDCANCEL)));
        return;
    case GRID_EXIT_OK: {
        drop_queued_character(list_box, '\n');
        HWND ok = GetDlgItem(dialog, IDOK);
        if (IsWindowEnabled(ok))
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(ok));
        else
            MessageBeep(MB_OK);
        return;
    }
    }
}

LRESULT CALLBACK grid_proc(HWND list_box, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_GETDLGCODE:
        // Asked afresh for every key, so the answer follows the mode: while editing,
        // Tab, Enter and Escape stay in the grid instead of moving the focus or ending
        // the dialog; Ctrl+Tab, Escape in a hex pane and Ctrl+Enter lead out (leave_grid).
        return hex_grid.edit_mode == GRID_MODE_READ_ONLY ? DLGC_WANTARROWS : DLGC_WANTALLKEYS;
    case WM_KEYDOWN: {
        const GridExit exit =
            grid_exit_key(hex_grid, int(wparam), GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0);
        if (exit != GRID_EXIT_NONE) {
            leave_grid(list_box, exit);
            return 0;
        }
        if (on_key(list_box, wparam))
            return 0;
        break;
    }
    case WM_CHAR:
        on_character(list_box, wparam);
        return 0;
    case WM_LBUTTONDOWN:
        on_click(list_box, lparam);
        break;
    }
    return CallWindowProcA(grid_list_procedure, list_box, message, wparam, lparam);
}

}  // namespace

void attach_grid(HWND list_box)
{
    // SetWindowLongPtrA keeps the whole procedure address on 64-bit Windows; the "A"
    // form also makes the list box an ANSI window, so WM_CHAR carries the ANSI code.
    grid_list_procedure =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(list_box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(grid_proc)));
    SendMessageA(list_box, WM_SETFONT, reinterpret_cast<WPARAM>(spectrum_font), FALSE);
}

void set_grid_rows(HWND list_box)
{
    SendMessageA(list_box, LB_SETCOUNT, WPARAM(grid_row_count(hex_grid)), 0);
    make_cursor_row_current(list_box);
    repaint_grid(list_box);
}

void draw_grid_row(const DRAWITEMSTRUCT* item)
{
    HDC dc = item->hDC;
    const RECT& r = item->rcItem;
    if (item->itemAction == ODA_FOCUS) {
        DrawFocusRect(dc, &r);
        return;
    }
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    GridRow row;
    // An empty list box asks for item -1 (as an unsigned itemID) to draw its focus.
    if (lay_out_grid_row(hex_grid, edit_copy, int(item->itemID), row) == 0)
        return;
    COLORREF old_background = SetBkColor(dc, colour_of(GRID_COLOUR_WHITE));
    COLORREF old_text = SetTextColor(dc, colour_of(GRID_COLOUR_BLACK));
    UINT old_align = SetTextAlign(dc, TA_UPDATECP);
    MoveToEx(dc, r.left + GRID_LEFT_MARGIN, r.top, nullptr);
    draw_cells(dc, row);
    SetTextAlign(dc, old_align);
    SetBkColor(dc, old_background);
    SetTextColor(dc, old_text);
}
