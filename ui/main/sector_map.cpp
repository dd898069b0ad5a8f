// The sector map window (class "S"): its creation below the dialog's buttons, the paint
// of its picture, labels and focus rectangle, and the clicks and keys that select a
// sector or its file.
#include "ui/main/sector_map.h"
#include "resources/resource_ids.h"
#include "ui/main/program_state.h"
#include "ui/main/selection.h"

namespace {

constexpr char MAP_CLASS[] = "S";

struct MapBitmapInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colours[MAP_PALETTE_SIZE];
};

// Made for each paint from the geometry: 68 bytes, cheaper than keeping them in step.
void fill_map_bitmap_info(const MapGeometry& g, MapBitmapInfo& map_bitmap_info)
{
    BITMAPINFOHEADER& h = map_bitmap_info.header;
    h = {};
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = g.map_width + 1;
    h.biHeight = -(g.map_height + 1);  // negative: row 0 is the top row
    h.biPlanes = 1;
    h.biBitCount = 8;
    h.biCompression = BI_RGB;
    h.biClrUsed = MAP_PALETTE_SIZE;
    h.biClrImportant = MAP_PALETTE_SIZE;
    for (int i = 0; i < MAP_PALETTE_SIZE; ++i)
        map_bitmap_info.colours[i] = {MAP_PALETTE[i].blue, MAP_PALETTE[i].green, MAP_PALETTE[i].red, 0};
}

// Made at the first paint with labels, not at start-up: finding the face is the slowest
// step of creating a font, and an empty map has no labels.
HFONT label_font(const MapGeometry& g)
{
    if (!map_label_font)
        map_label_font = CreateFontA(g.cell_height - 1, 0, 0, 0, 0, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, "Arial");
    return map_label_font;
}

void paint_sector_map(HWND window)
{
    if (!GetUpdateRect(window, nullptr, FALSE))
        return;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (!dc)
        return;
    const MapGeometry& g = sector_map_state.geometry;
    MapBitmapInfo map_bitmap_info;
    fill_map_bitmap_info(g, map_bitmap_info);
    const RECT& r = paint.rcPaint;
    SetDIBitsToDevice(dc, r.left, r.top, DWORD(r.right - r.left), DWORD(r.bottom - r.top), r.left,
                      (g.map_height + 1) - r.bottom, 0, UINT(g.map_height + 1), sector_map_state.map_pixels,
                      reinterpret_cast<const BITMAPINFO*>(&map_bitmap_info), DIB_RGB_COLORS);
    MapLabel labels[CARTRIDGE_MAX_SECTORS];
    int count = map_labels(g, cartridge_image, catalogue, selection.selected_file, labels);
    if (count > 0) {
        HGDIOBJ old_font = SelectObject(dc, label_font(g));
        SetBkMode(dc, TRANSPARENT);
        SetTextAlign(dc, TA_CENTER);
        for (int i = 0; i < count; ++i)
            TextOutA(dc, labels[i].x, labels[i].y, labels[i].text, 2);
        SelectObject(dc, old_font);
    }
    // Inverted over the black edge of the grid; a change of focus repaints the whole map.
    if (GetFocus() == window) {
        RECT client;
        GetClientRect(window, &client);
        DrawFocusRect(dc, &client);
    }
    EndPaint(window, &paint);
}

// Mouse coordinates are signed 16-bit values in lParam.
int sector_under_mouse(LPARAM position)
{
    int x = short(LOWORD(position));
    int y = short(HIWORD(position));
    return sector_at_point(sector_map_state.geometry, x, y, cartridge_image.sector_count);
}

// Enter views the selected sector, as "View sector" would while it is enabled; the
// other keys of the map move the selection.
void on_map_key(int key)
{
    if (key == VK_RETURN) {
        // The dialog's own command, as a click on the button sends it; the command
        // table says whether it runs.
        SendMessageA(main_window.main_dialog, WM_COMMAND, WPARAM(IDC_VIEW_SECTOR), 0);
        return;
    }
    int s = sector_after_key(sector_map_state.geometry, cartridge_image.sector_count, selection.selected_sector, key);
    if (s != NO_SECTOR && s != selection.selected_sector)
        select_sector(s);
}

// The arrows are the map's, and Enter too rather than the default button's; Home and End
// reach it anyway.
LRESULT map_dialog_code(LPARAM l)
{
    const MSG* key = reinterpret_cast<const MSG*>(l);
    if (key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN)
        return DLGC_WANTARROWS | DLGC_WANTMESSAGE;
    return DLGC_WANTARROWS;
}

LRESULT CALLBACK sector_map_proc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    switch (message) {
    case WM_GETDLGCODE:
        return map_dialog_code(l);
    case WM_KEYDOWN:
        on_map_key(int(w));
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN: {
        int s = sector_under_mouse(l);
        if (s != NO_SECTOR)
            select_sector(s);
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        int s = sector_under_mouse(l);
        if (s == NO_SECTOR)
            return 0;
        int entry = catalogue.sector_owner[s] - 1;
        if (entry != selection.selected_file)
            select_file_in_list(entry);
        return 0;
    }
    case WM_PAINT:
        paint_sector_map(window);
        return 0;
    default:
        return DefWindowProcA(window, message, w, l);
    }
}

}  // namespace

void prepare_sector_map(HINSTANCE instance, int dpi_x, int dpi_y)
{
    sector_map_state.geometry.cell_width = cell_width_for_dpi(dpi_x);
    sector_map_state.geometry.cell_height = cell_height_for_dpi(dpi_y);
    // The class outlives every window of it; a second registration in the same
    // process (a reset and start-up again) finds it there and changes nothing.
    WNDCLASSA window_class = {};
    window_class.style = CS_DBLCLKS;
    window_class.lpfnWndProc = sector_map_proc;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // Black, as every cell without a sector is: an erase shows what the paint will.
    window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    window_class.lpszClassName = MAP_CLASS;
    RegisterClassA(&window_class);
}

bool create_sector_map(HWND dialog)
{
    const MapGeometry& g = sector_map_state.geometry;
    // Allocated once for the life of the program, all black, with room for the grid
    // of any width the window takes.
    sector_map_state.map_pixels = static_cast<uint8_t*>(HeapAlloc(
        GetProcessHeap(), HEAP_NO_SERIALIZE | HEAP_ZERO_MEMORY, SIZE_T(map_pixel_bytes_most(g.cell_width, g.cell_height))));
    if (!sector_map_state.map_pixels)
        return false;
    // A tab stop after the buttons: created after the template's controls, it comes last.
    // The layout gives it its grid, place and size.
    main_window.sector_map = CreateWindowExA(WS_EX_NOPARENTNOTIFY, MAP_CLASS, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                             0, 0, 0, 0, dialog, nullptr, main_window.instance, nullptr);
    return true;
}

void place_sector_map(const MapGeometry& g, int x, int y)
{
    const MapGeometry& now = sector_map_state.geometry;
    if (g.map_columns != now.map_columns || g.cell_width != now.cell_width || g.cell_height != now.cell_height) {
        change_map_geometry(sector_map_state, g);
        show_selection();
    }
    SetWindowPos(main_window.sector_map, nullptr, x, y, g.map_width + 1, g.map_height + 1,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOCOPYBITS);
}

void discard_map_picture()
{
    discard_map_picture(sector_map_state);
}
