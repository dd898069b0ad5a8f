// The File window: opening it on a view, placing its parts for the
// view and the screen, painting the Spectrum text and the picture, and its two saves.
#include "ui/file/file_window.h"
#include <cstring>
#include <string>
#include <vector>
#include "io/wide_text.h"
#include "resources/resource_ids.h"
#include "ui/win32/keys_help.h"
#include "ui/win32/message_boxes.h"
#include "ui/win32/save_command.h"
#include "ui/win32/spectrum_font.h"
#include "ui/win32/window_icon.h"
#include "view/png_file.h"

FileWindowState file_window_state;

namespace {

constexpr COLORREF STOP_TEXT_COLOUR = RGB(255, 0, 0);
constexpr UINT PLACE_FLAGS = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
constexpr int MARGIN_UNITS = 5;  // dialog units around and between the parts

const wchar_t TEXT_FILTER[] = L"Text files\0*.TXT\0";
const wchar_t PICTURE_FILTER[] = L"PNG pictures\0*.PNG\0";

// The open File window; it lives only while the window is open.
HWND file_dialog_window;
// The window the open File window belongs to: its screen and resolution.
OwnerWindow file_window_owner;

COLORREF colour_of(uint32_t rgb)
{
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

void fill(HDC dc, const RECT& r, uint32_t rgb)
{
    SetBkColor(dc, colour_of(rgb));
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

RECT window_rect_in(HWND dialog, int id)
{
    RECT r;
    GetWindowRect(GetDlgItem(dialog, id), &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void place(HWND dialog, int id, int left, int top, int width, int height)
{
    SetWindowPos(GetDlgItem(dialog, id), nullptr, left, top, width, height, PLACE_FLAGS);
}

// The work area of the monitor that shows the owner.
RECT work_area()
{
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromWindow(file_window_owner.window, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

// The window's outer size around a client area of `width` x `height`.
SIZE outer_size(HWND dialog, int width, int height)
{
    RECT r = {0, 0, width, height};
    AdjustWindowRectEx(&r, DWORD(GetWindowLongPtrA(dialog, GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongPtrA(dialog, GWL_EXSTYLE)));
    return {r.right - r.left, r.bottom - r.top};
}

// The sizes the layout needs: the font's cell, the template's parts, the work area less
// the window's frame.
FileWindowMetrics measure(HWND dialog, const FileView& view)
{
    RECT margin = {MARGIN_UNITS, 0, 0, 0};
    MapDialogRect(dialog, &margin);
    RECT save_text = window_rect_in(dialog, IDC_SAVE_TEXT);
    RECT save_picture = window_rect_in(dialog, IDC_SAVE_PICTURE);
    RECT close = window_rect_in(dialog, IDCANCEL);
    RECT stop = window_rect_in(dialog, IDC_FILE_STOP);
    RECT work = work_area();
    SIZE frame = outer_size(dialog, 0, 0);
    FileWindowMetrics m = {};
    m.char_width = spectrum_cell.char_width;
    m.row_height = spectrum_cell.row_height;
    m.dpi = file_window_owner.screen_dpi_y;
    m.margin = margin.left;
    m.scroll_bar_width = GetSystemMetrics(SM_CXVSCROLL);
    // The dialog turns the list box's WS_BORDER into a sunken edge; its width is measured.
    RECT text_outer = window_rect_in(dialog, IDC_FILE_TEXT);
    RECT text_inner;
    GetClientRect(GetDlgItem(dialog, IDC_FILE_TEXT), &text_inner);
    m.text_border = (text_outer.bottom - text_outer.top - text_inner.bottom) / 2;
    m.button_height = close.bottom - close.top;
    m.buttons_width = (save_text.right - save_text.left) + (save_picture.right - save_picture.left) +
                      (close.right - close.left) + 2 * m.margin;
    m.stop_height = view.stop.empty() ? 0 : stop.bottom - stop.top;
    m.max_client_width = (work.right - work.left) - frame.cx;
    m.max_client_height = (work.bottom - work.top) - frame.cy;
    return m;
}

// The height of `text` in the control's font, broken into lines at `width` pixels.
int wrapped_text_height(HWND control, const std::string& text, int width)
{
    if (text.empty() || width <= 0)
        return 0;
    HDC dc = GetDC(control);
    HGDIOBJ old_font = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
    RECT needed = {0, 0, width, 0};
    DrawTextA(dc, text.c_str(), int(text.size()), &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old_font);
    ReleaseDC(control, dc);
    return needed.bottom;
}

// The parts where the layout puts them, the window sized round them and moved onto the
// work area.
void arrange(HWND dialog, const FileWindowLayout& l)
{
    const ScreenRect& p = l.picture;
    place(dialog, IDC_FILE_PICTURE, p.left, p.top, p.right - p.left, p.bottom - p.top);
    ShowWindow(GetDlgItem(dialog, IDC_FILE_PICTURE), l.picture_scale > 0 ? SW_SHOWNA : SW_HIDE);
    place(dialog, IDC_FILE_TEXT, l.text.left, l.text.top, l.text.right - l.text.left, l.text.bottom - l.text.top);
    place(dialog, IDC_FILE_STOP, l.stop.left, l.stop.top, l.stop.right - l.stop.left, l.stop.bottom - l.stop.top);
    ShowWindow(GetDlgItem(dialog, IDC_FILE_STOP), l.stop.bottom > l.stop.top ? SW_SHOWNA : SW_HIDE);
    int left = l.text.left;
    for (int id : {IDC_SAVE_TEXT, IDC_SAVE_PICTURE}) {
        RECT r = window_rect_in(dialog, id);
        place(dialog, id, left, l.buttons_top, r.right - r.left, r.bottom - r.top);
        left += r.right - r.left + l.text.left;
    }
    RECT close = window_rect_in(dialog, IDCANCEL);
    place(dialog, IDCANCEL, l.text.right - (close.right - close.left), l.buttons_top, close.right - close.left,
          close.bottom - close.top);

    SIZE outer = outer_size(dialog, l.client_width, l.client_height);
    RECT now;
    GetWindowRect(dialog, &now);
    RECT work = work_area();
    ScreenRect sized = {now.left, now.top, now.left + outer.cx, now.top + outer.cy};
    ScreenRect placed = fit_in_area(sized, {work.left, work.top, work.right, work.bottom});
    SetWindowPos(dialog, nullptr, placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top,
                 PLACE_FLAGS);
}

BOOL initialise_file_window(HWND dialog)
{
    file_dialog_window = dialog;
    show_program_icon(dialog);
    FileWindowState& state = file_window_state;
    FileWindowMetrics metrics = measure(dialog, state.view);
    state.layout = file_window_layout(state.view, state.cells, metrics);
    // The stop sentence wraps at the width the layout gives it (which its height does not
    // change): a longer one takes more lines, never an ellipsis over its end.
    const int stop_height = wrapped_text_height(GetDlgItem(dialog, IDC_FILE_STOP), state.view.stop,
                                                state.layout.stop.right - state.layout.stop.left);
    if (stop_height > metrics.stop_height) {
        metrics.stop_height = stop_height;
        state.layout = file_window_layout(state.view, state.cells, metrics);
    }
    state.rows = wrap_rows(state.cells, state.layout.columns);
    arrange(dialog, state.layout);
    SetDlgItemTextA(dialog, IDC_FILE_STOP, state.view.stop.c_str());
    SetWindowTextW(dialog, wide_text(file_window_title(state.name).c_str()).c_str());
    EnableWindow(GetDlgItem(dialog, IDC_SAVE_PICTURE), state.view.kind == FILE_VIEW_SCREEN);
    HWND text = GetDlgItem(dialog, IDC_FILE_TEXT);
    SendMessageA(text, LB_SETCOUNT, WPARAM(state.rows.size()), 0);
    // The text takes the focus, so the keys scroll it at once.
    SetFocus(text);
    return FALSE;
}

// A block graphic: paper, then ink in each quarter of the design square its bits set.
void draw_block(HDC dc, int x, int y, uint8_t code)
{
    RECT cell = {x, y, x + spectrum_cell.char_width, y + spectrum_cell.row_height};
    GlyphColours colours = glyph_colours(STYLE_BLOCK);
    fill(dc, cell, colours.paper);
    DesignSquare square = design_square(spectrum_cell.char_width, spectrum_cell.row_height);
    int half = square.size / 2;
    const struct {
        uint8_t bit;
        int dx, dy;
    } quarters[] = {{QUADRANT_TOP_LEFT, 0, 0},
                    {QUADRANT_TOP_RIGHT, half, 0},
                    {QUADRANT_BOTTOM_LEFT, 0, half},
                    {QUADRANT_BOTTOM_RIGHT, half, half}};
    for (auto q : quarters) {
        if ((code & q.bit) == 0)
            continue;
        int left = x + square.left + q.dx;
        int top = y + square.top + q.dy;
        fill(dc, {left, top, left + half, top + half}, colours.ink);
    }
}

// The row's cells, each in its colours.
void draw_text_cells(const DRAWITEMSTRUCT* item)
{
    HDC dc = item->hDC;
    const RECT& r = item->rcItem;
    fill(dc, r, TEXT_PAPER);
    const FileWindowState& state = file_window_state;
    if (item->itemID >= state.rows.size())
        return;
    const TextRow& row = state.rows[item->itemID];
    const std::vector<TextCell>& cells = state.cells[size_t(row.line)];
    HGDIOBJ old_font = SelectObject(dc, spectrum_font);
    for (int i = 0; i < row.count; ++i) {
        const TextCell& cell = cells[size_t(row.first + i)];
        int x = r.left + i * spectrum_cell.char_width;
        if (cell.style == STYLE_BLOCK) {
            draw_block(dc, x, r.top, cell.code);
            continue;
        }
        GlyphColours colours = glyph_colours(cell.style);
        SetTextColor(dc, colour_of(colours.ink));
        SetBkColor(dc, colour_of(colours.paper));
        RECT box = {x, r.top, x + spectrum_cell.char_width, r.top + spectrum_cell.row_height};
        char code = char(cell.code);
        ExtTextOutA(dc, x, r.top, ETO_OPAQUE | ETO_CLIPPED, &box, &code, 1, nullptr);
    }
    SelectObject(dc, old_font);
}

// One row of the text in the Spectrum font; the rest of the row is paper. A selected row
// is drawn inverted, as the Spectrum shows INVERSE 1; Shift with the arrows selects as it
// moves, so the selection shows where the keys are, and no dotted frame covers the text.
void draw_text_row(const DRAWITEMSTRUCT* item)
{
    if (item->itemAction == ODA_FOCUS)
        return;
    draw_text_cells(item);
    if (item->itemState & ODS_SELECTED)
        InvertRect(item->hDC, &item->rcItem);
}

// The screen's pixels stretched by whole pixels: COLORONCOLOR copies each pixel, never
// blends neighbours.
void draw_picture(const DRAWITEMSTRUCT* item)
{
    const FileView& view = file_window_state.view;
    if (view.pixels.size() != size_t(SCREEN_WIDTH) * SCREEN_HEIGHT)
        return;
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[SCREEN_PALETTE_SIZE];
    } info = {};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = SCREEN_WIDTH;
    info.header.biHeight = -SCREEN_HEIGHT;  // top-down, as the pixels are kept
    info.header.biPlanes = 1;
    info.header.biBitCount = 8;  // a byte a pixel: the palette index the view keeps
    info.header.biCompression = BI_RGB;
    info.header.biClrUsed = SCREEN_PALETTE_SIZE;
    for (int i = 0; i < SCREEN_PALETTE_SIZE; ++i) {
        const uint32_t rgb = palette_colour(uint8_t(i));
        info.colours[i] = RGBQUAD{BYTE(rgb), BYTE(rgb >> 8), BYTE(rgb >> 16), 0};
    }
    const RECT& r = item->rcItem;
    SetStretchBltMode(item->hDC, COLORONCOLOR);
    StretchDIBits(item->hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT,
                  view.pixels.data(), reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
}

// Through the safe writer: a failed save leaves the file it would replace untouched.
void save_bytes(const void* bytes, size_t count, const wchar_t* filter, const wchar_t* extension,
                const char* suffix)
{
    SafeWrite write;
    const std::string& name = file_window_state.name;
    std::string suggested = name.empty() ? name : name + suffix;
    if (!begin_save(write, file_dialog_window, filter, extension, suggested.c_str()))
        return;
    if (write_safe_block(write, bytes, DWORD(count)))
        commit_safe_write(write);
}

void save_text()
{
    std::string text = file_view_text(file_window_state.view);
    save_bytes(text.data(), text.size(), TEXT_FILTER, L"txt", ".txt");
}

// One PNG pixel per Spectrum pixel, as the command line writes it by default.
void save_picture()
{
    const FileView& view = file_window_state.view;
    std::vector<uint8_t> png = png_file(view.pixels, SCREEN_WIDTH, SCREEN_HEIGHT, 1);
    save_bytes(png.data(), png.size(), PICTURE_FILTER, L"png", ".png");
}

// ---------------------------------------------------------------------------
// Copy and find

std::vector<int> selected_rows(HWND list)
{
    const int count = int(SendMessageA(list, LB_GETSELCOUNT, 0, 0));
    std::vector<int> rows(size_t(count > 0 ? count : 0));
    if (count > 0)
        SendMessageA(list, LB_GETSELITEMS, WPARAM(count), reinterpret_cast<LPARAM>(rows.data()));
    return rows;
}

// Hands `bytes` to the clipboard in `format`; the clipboard then owns them.
void put_on_clipboard(UINT format, const void* bytes, size_t count)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, count);
    if (!block)
        return;
    std::memcpy(GlobalLock(block), bytes, count);
    GlobalUnlock(block);
    if (!SetClipboardData(format, block))
        GlobalFree(block);
}

// The screen as a device-independent bitmap: its header, the 16 colours, the rows
// bottom-up as a DIB with a positive height keeps them.
std::vector<uint8_t> screen_dib(const FileView& view)
{
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = SCREEN_WIDTH;
    header.biHeight = SCREEN_HEIGHT;
    header.biPlanes = 1;
    header.biBitCount = 8;
    header.biCompression = BI_RGB;
    header.biClrUsed = SCREEN_PALETTE_SIZE;
    std::vector<uint8_t> dib(sizeof header + SCREEN_PALETTE_SIZE * sizeof(RGBQUAD) + view.pixels.size());
    std::memcpy(dib.data(), &header, sizeof header);
    RGBQUAD* colours = reinterpret_cast<RGBQUAD*>(dib.data() + sizeof header);
    for (int i = 0; i < SCREEN_PALETTE_SIZE; ++i) {
        const uint32_t rgb = palette_colour(uint8_t(i));
        colours[i] = RGBQUAD{BYTE(rgb), BYTE(rgb >> 8), BYTE(rgb >> 16), 0};
    }
    uint8_t* rows = dib.data() + sizeof header + SCREEN_PALETTE_SIZE * sizeof(RGBQUAD);
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        std::memcpy(rows + size_t(SCREEN_HEIGHT - 1 - y) * SCREEN_WIDTH,
                    view.pixels.data() + size_t(y) * SCREEN_WIDTH, SCREEN_WIDTH);
    return dib;
}

// Ctrl+C: the selected lines (all of them with none selected) as Unicode text, lines
// ended as Windows ends them; a screen's picture beside it as a bitmap.
void copy_to_clipboard(HWND dialog, HWND list)
{
    const FileWindowState& state = file_window_state;
    std::string text = selected_lines_text(state.view, state.rows, selected_rows(list));
    std::string crlf;
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::wstring wide = wide_text(crlf.c_str());
    if (!OpenClipboard(dialog))
        return;
    EmptyClipboard();
    put_on_clipboard(CF_UNICODETEXT, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    if (state.view.kind == FILE_VIEW_SCREEN && state.view.pixels.size() == size_t(SCREEN_WIDTH) * SCREEN_HEIGHT) {
        const std::vector<uint8_t> dib = screen_dib(state.view);
        put_on_clipboard(CF_DIB, dib.data(), dib.size());
    }
    CloseClipboard();
}

// The text last looked for; the next File window's Find starts from it.
std::string find_text;

INT_PTR CALLBACK find_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        SetDlgItemTextW(dialog, IDC_FIND_TEXT, wide_text(find_text.c_str()).c_str());
        SendDlgItemMessageA(dialog, IDC_FIND_TEXT, EM_SETSEL, 0, -1);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wparam) == IDOK) {
            wchar_t text[256] = {};
            GetDlgItemTextW(dialog, IDC_FIND_TEXT, text, 256);
            find_text = utf8_text(text);
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wparam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
    }
    return FALSE;
}

// The next line holding the text, after the one last found (or the caret's), selected
// alone and scrolled into view; a box says so when no line holds it.
void find_next(HWND dialog, HWND list)
{
    FileWindowState& state = file_window_state;
    int after = state.found_line;
    if (after < 0) {
        const int caret = int(SendMessageA(list, LB_GETCARETINDEX, 0, 0));
        after = caret > 0 && size_t(caret) < state.rows.size() ? state.rows[size_t(caret)].line - 1 : -1;
    }
    const int line = find_line(state.view, find_text, after);
    if (line < 0) {
        const std::string said = "Cannot find \"" + find_text + "\".";
        show_path_box(dialog, said.c_str(), "Find", MB_OK | MB_ICONINFORMATION);
        return;
    }
    state.found_line = line;
    const int first = first_row_of_line(state.rows, line);
    int last = first;
    while (size_t(last + 1) < state.rows.size() && state.rows[size_t(last + 1)].line == line)
        ++last;
    SendMessageA(list, LB_SETSEL, FALSE, -1);
    SendMessageA(list, LB_SELITEMRANGE, TRUE, MAKELPARAM(first, last));
    SendMessageA(list, LB_SETCARETINDEX, WPARAM(first), FALSE);
}

void find_command(HWND dialog, HWND list, bool ask)
{
    if (ask || find_text.empty()) {
        const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(dialog, GWLP_HINSTANCE));
        if (DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_FIND_TEXT), dialog, find_dialog_proc, 0) != IDOK)
            return;
        file_window_state.found_line = -1;
    }
    if (!find_text.empty())
        find_next(dialog, list);
}

// The list box moves its caret and selection with the arrows itself; these keys are the
// window's: Ctrl+A selects every row, Ctrl+C copies, Ctrl+F finds, F3 finds the next.
INT_PTR on_list_key(HWND list, int key)
{
    HWND dialog = GetParent(list);
    const bool control = GetKeyState(VK_CONTROL) < 0;
    if (control && key == 'A')
        SendMessageA(list, LB_SETSEL, TRUE, -1);
    else if (control && key == 'C')
        copy_to_clipboard(dialog, list);
    else if (control && key == 'F')
        find_command(dialog, list, true);
    else if (key == VK_F3)
        find_command(dialog, list, false);
    else
        return -1;
    return -2;  // handled
}

INT_PTR on_command(HWND dialog, WPARAM wparam)
{
    switch (LOWORD(wparam)) {
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    case IDC_SAVE_TEXT:
        save_text();
        return TRUE;
    case IDC_SAVE_PICTURE:
        save_picture();
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK file_window_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_INITDIALOG:
        return initialise_file_window(dialog);
    case WM_COMMAND:
        return on_command(dialog, wparam);
    case WM_HELP:
        show_keys_help(dialog, FILE_WINDOW_KEYS);
        return TRUE;
    case WM_DRAWITEM: {
        auto item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
        if (item->CtlID == IDC_FILE_PICTURE)
            draw_picture(item);
        else
            draw_text_row(item);
        return TRUE;
    }
    case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(lparam)->itemHeight = UINT(spectrum_cell.row_height);
        return TRUE;
    case WM_VKEYTOITEM:
        return on_list_key(HWND(lparam), LOWORD(wparam));
    case WM_CTLCOLORSTATIC:
        if (GetDlgCtrlID(HWND(lparam)) != IDC_FILE_STOP)
            return FALSE;
        SetBkColor(HDC(wparam), GetSysColor(COLOR_BTNFACE));
        SetTextColor(HDC(wparam), STOP_TEXT_COLOUR);
        return INT_PTR(GetSysColorBrush(COLOR_BTNFACE));
    }
    return FALSE;
}

}  // namespace

void open_file_window(const OwnerWindow& owner, const FileView& view, const char* name)
{
    // The owner is disabled while the File window is open; a command that reaches it all
    // the same must not open a second one.
    if (file_dialog_window || !ensure_spectrum_font(owner))
        return;
    file_window_state.view = view;
    file_window_state.name = name;
    file_window_state.found_line = -1;
    for (const SpectrumText& line : view.lines)
        file_window_state.cells.push_back(text_cells(line));
    file_window_owner = owner;
    DialogBoxParamA(owner.instance, MAKEINTRESOURCEA(IDD_FILE_WINDOW), owner.window, file_window_proc, 0);
    file_dialog_window = nullptr;
    file_window_owner = {};
    file_window_state = {};
}
