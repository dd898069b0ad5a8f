// The Data window: its copy of the sector and the grid's state, the dialog procedure with
// its widening and views, the read-only hint, the checksum status line and "Save data...".
#include "ui/editor/data_window.h"
#include <cstring>
#include <string>
#include "resources/resource_ids.h"
#include "ui/editor/data_window_model.h"
#include "ui/editor/hex_grid.h"
#include "ui/win32/keys_help.h"
#include "ui/win32/safe_write.h"
#include "ui/win32/save_command.h"
#include "ui/win32/spectrum_font.h"
#include "ui/win32/window_icon.h"

namespace {

constexpr COLORREF STATUS_TEXT_COLOUR = RGB(255, 0, 0);
constexpr UINT RESIZE_FLAGS = SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOCOPYBITS | SWP_NOOWNERZORDER;

// The open Data window and the controls it works with; it lives only while the window
// is open, and nothing outside this file sees it.
struct DataWindowHandles {
    HWND dialog;
    HWND list_box;           // 2005, the hex grid
    HWND ok_button;          // 1
    HWND hide_checksum_box;  // 2004 "Hide checksum byte"
    HWND status_line;        // 2007
    HWND read_only_hint;     // 2008
    char read_only_text[64]; // its template text, shown while read-only
    std::string title;       // "Sector 12 (number 243) - Data window", set as it opens
};
DataWindowHandles data_window;
// The window the open Data window belongs to, for the screen it is kept on.
OwnerWindow data_window_owner;

void move_right(HWND dialog, int id, int extra)
{
    HWND control = GetDlgItem(dialog, id);
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 1);
    SetWindowPos(control, nullptr, r.left + extra, r.top, 0, 0, RESIZE_FLAGS | SWP_NOSIZE);
}

void make_wider(HWND window, int extra)
{
    RECT r;
    GetWindowRect(window, &r);
    SetWindowPos(window, nullptr, 0, 0, r.right - r.left + extra, r.bottom - r.top, RESIZE_FLAGS | SWP_NOMOVE);
}

// The template's list box is narrower than a row of the grid at every resolution the font
// serves; the dialog, the list box and the controls right of it grow by the difference.
void widen_for_grid(HWND dialog, int client_width)
{
    int extra = grid_width_needed(hex_grid.char_width, GetSystemMetrics(SM_CXVSCROLL)) - client_width;
    if (extra <= 0)
        return;
    make_wider(dialog, extra);
    make_wider(data_window.list_box, extra);
    move_right(dialog, IDCANCEL, extra);
    move_right(dialog, IDOK, extra);
    move_right(dialog, IDC_HIDE_CHECKSUM, extra);
}

// Widened at its template position, the window can run off the screen (at 144 dots per
// inch it is about 1260 pixels wide): it is moved onto the work area of the monitor that
// shows the main window.
void keep_on_screen(HWND dialog)
{
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoA(MonitorFromWindow(data_window_owner.window, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    RECT r;
    GetWindowRect(dialog, &r);
    const RECT& work = monitor.rcWork;
    ScreenRect placed = fit_in_area({r.left, r.top, r.right, r.bottom}, {work.left, work.top, work.right, work.bottom});
    if (placed.left != r.left || placed.top != r.top)
        SetWindowPos(dialog, nullptr, placed.left, placed.top, 0, 0, RESIZE_FLAGS | SWP_NOSIZE);
}

bool checksum_hidden()
{
    return SendMessageA(data_window.hide_checksum_box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// The line names the sum the view's checksum byte should hold, and hides while it does.
void update_checksum_status(bool hidden)
{
    char text[CHECKSUM_STATUS_BUFFER];
    if (!checksum_status_text(hex_grid, edit_copy, hidden ? 0 : 1, text)) {
        ShowWindow(data_window.status_line, SW_HIDE);
        return;
    }
    SetWindowTextA(data_window.status_line, text);
    ShowWindow(data_window.status_line, SW_SHOWNA);
}

// Typing does nothing and OK stays grey while the grid is read-only: the line under the
// grid says so, and what to do about it. While it can be edited the grid takes Tab, Enter
// and Escape, so the line names the keys that lead out of it instead.
void update_read_only_hint()
{
    const bool read_only = hex_grid.edit_mode == GRID_MODE_READ_ONLY;
    SetWindowTextA(data_window.read_only_hint, read_only ? data_window.read_only_text : GRID_EDIT_KEYS_TEXT);
}

BOOL initialise_data_window(HWND dialog)
{
    data_window.dialog = dialog;
    data_window.list_box = GetDlgItem(dialog, IDC_HEX_GRID);
    data_window.ok_button = GetDlgItem(dialog, IDOK);
    data_window.hide_checksum_box = GetDlgItem(dialog, IDC_HIDE_CHECKSUM);
    data_window.status_line = GetDlgItem(dialog, IDC_CHECKSUM_STATUS);
    data_window.read_only_hint = GetDlgItem(dialog, IDC_READ_ONLY_HINT);
    GetWindowTextA(data_window.read_only_hint, data_window.read_only_text, sizeof data_window.read_only_text);
    show_program_icon(dialog);
    SetWindowTextA(dialog, data_window.title.c_str());
    open_grid(hex_grid);
    attach_grid(data_window.list_box);
    RECT client;
    GetClientRect(data_window.list_box, &client);
    widen_for_grid(dialog, client.right);
    keep_on_screen(dialog);
    hex_grid.rows_per_page = hex_grid.row_height > 0 ? client.bottom / hex_grid.row_height : 0;
    SendMessageA(data_window.list_box, LB_SETCOUNT, WPARAM(grid_row_count(hex_grid)), 0);
    SendMessageA(data_window.list_box, LB_SETCURSEL, 0, 0);
    CheckRadioButton(dialog, IDC_VIEW_SECTOR_HEADER, IDC_VIEW_DATA, IDC_VIEW_DATA);
    SendMessageA(data_window.hide_checksum_box, BM_SETCHECK, BST_CHECKED, 0);
    update_checksum_status(true);
    update_read_only_hint();
    return TRUE;
}

void on_view_chosen(int id)
{
    bool hidden = checksum_hidden();
    choose_view(hex_grid, GridView(id - IDC_VIEW_SECTOR_HEADER), hidden);
    set_grid_rows(data_window.list_box);
    update_checksum_status(hidden);
    update_read_only_hint();
}

void on_hide_checksum_changed()
{
    set_checksum_hidden(hex_grid, checksum_hidden());
    set_grid_rows(data_window.list_box);
    update_read_only_hint();
}

// Every keystroke the grid accepts: the status line follows the sum, and OK, once
// enabled, stays so.
void on_grid_edited()
{
    update_checksum_status(checksum_hidden());
    EnableWindow(data_window.ok_button, TRUE);
}

// Through a temporary file: a failed save leaves the file it would replace untouched and
// no half-written file behind.
void save_sector_data()
{
    SafeWrite write;
    char name[SECTOR_DATA_NAME_BUFFER];
    if (!begin_save(write, data_window.dialog, nullptr, nullptr, sector_data_name(edit_copy, name)))
        return;
    if (write_safe_block(write, edit_copy + DATA, SECTOR_DATA_SIZE))
        commit_safe_write(write);
}

// The views and the box act on the low word alone; the grid's edit is a notification.
INT_PTR on_command(HWND dialog, WPARAM wparam)
{
    int id = LOWORD(wparam);
    switch (id) {
    case IDOK:
    case IDCANCEL:
        EndDialog(dialog, id);
        return TRUE;
    case IDC_VIEW_SECTOR_HEADER:
    case IDC_VIEW_RECORD_HEADER:
    case IDC_VIEW_DATA:
        on_view_chosen(id);
        return TRUE;
    case IDC_HIDE_CHECKSUM:
        on_hide_checksum_changed();
        return TRUE;
    case IDC_HEX_GRID:
        if (HIWORD(wparam) != GRID_EDITED)
            return FALSE;
        on_grid_edited();
        return TRUE;
    case IDC_SAVE_DATA:
        save_sector_data();
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK data_window_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_INITDIALOG:
        return initialise_data_window(dialog);
    case WM_COMMAND:
        return on_command(dialog, wparam);
    case WM_HELP:
        show_keys_help(dialog, DATA_WINDOW_KEYS);
        return TRUE;
    case WM_DRAWITEM:
        draw_grid_row(reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
        return TRUE;
    case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(lparam)->itemHeight = UINT(hex_grid.row_height);
        return TRUE;
    case WM_CTLCOLORSTATIC:
        if (HWND(lparam) != data_window.status_line)
            return FALSE;
        SetBkColor(HDC(wparam), GetSysColor(COLOR_BTNFACE));
        SetTextColor(HDC(wparam), STATUS_TEXT_COLOUR);
        return INT_PTR(GetSysColorBrush(COLOR_BTNFACE));
    }
    return FALSE;
}

}  // namespace

DataWindowResult edit_sector_copy(const OwnerWindow& owner, const uint8_t* sector, int position)
{
    // The owner stays disabled while the Data window is open; a command that reaches it
    // all the same must not open a second one over the same edit copy.
    if (data_window.dialog || !ensure_spectrum_font(owner))
        return {nullptr};
    std::memcpy(edit_copy, sector, SECTOR_SIZE);
    // Before the dialog exists: its owner-drawn list box asks the row height
    // (WM_MEASUREITEM) while it is created, before WM_INITDIALOG.
    hex_grid.char_width = spectrum_cell.char_width;
    hex_grid.row_height = spectrum_cell.row_height;
    data_window_owner = owner;
    data_window.title = data_window_caption(position, sector);
    INT_PTR ending = DialogBoxParamA(owner.instance, MAKEINTRESOURCEA(IDD_DATA_WINDOW), owner.window,
                                     data_window_proc, 0);
    data_window = {};
    data_window_owner = {};
    return {ending == IDOK ? edit_copy : nullptr};
}
