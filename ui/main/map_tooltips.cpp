// One tooltip window for the map and the two narrow headings, whose letters say little.
#include "ui/main/map_tooltips.h"
#include <commctrl.h>
#include <string>
#include "ui/main/map_tip_model.h"
#include "ui/main/program_state.h"
#include "ui/main/sector_map_model.h"
#include "ui/win32/tooltip_window.h"

namespace {

HWND map_tooltip;
int tipped_sector = NO_SECTOR;
std::string map_tip;

int sector_under_cursor()
{
    POINT point;
    GetCursorPos(&point);
    ScreenToClient(main_window.sector_map, &point);
    return sector_at_point(sector_map_state.geometry, point.x, point.y, cartridge_image.sector_count);
}

HWND list_header()
{
    return reinterpret_cast<HWND>(SendMessageA(main_window.catalogue_list, LVM_GETHEADER, 0, 0));
}

TTTOOLINFOA heading_tool(int column)
{
    TTTOOLINFOA tool = {};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = list_header();
    tool.uId = UINT_PTR(column);
    SendMessageA(tool.hwnd, HDM_GETITEMRECT, WPARAM(column), reinterpret_cast<LPARAM>(&tool.rect));
    return tool;
}

}  // namespace

void create_map_tooltips(HWND dialog)
{
    map_tooltip = create_tooltip_window(dialog, main_window.instance);
    if (!map_tooltip)
        return;
    TTTOOLINFOA map = {};
    map.cbSize = sizeof map;
    map.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    map.hwnd = dialog;
    map.uId = reinterpret_cast<UINT_PTR>(main_window.sector_map);
    map.lpszText = LPSTR_TEXTCALLBACKA;
    SendMessageA(map_tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&map));
    const char* const HEADINGS[] = {E_COLUMN_TIP, T_COLUMN_TIP};
    for (int column = 0; column < 2; ++column) {
        TTTOOLINFOA tool = heading_tool(column);
        tool.lpszText = const_cast<char*>(HEADINGS[column]);
        SendMessageA(map_tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

bool give_map_tip(const NMHDR* header)
{
    if (!map_tooltip || header->hwndFrom != map_tooltip || header->code != TTN_GETDISPINFOA ||
        header->idFrom != reinterpret_cast<UINT_PTR>(main_window.sector_map))
        return false;
    tipped_sector = sector_under_cursor();
    map_tip = map_cell_tip(cartridge_image, catalogue, tipped_sector);
    auto info = reinterpret_cast<NMTTDISPINFOA*>(const_cast<NMHDR*>(header));
    info->lpszText = const_cast<char*>(map_tip.c_str());
    return true;
}

void follow_mouse_for_tips(HWND window)
{
    if (!map_tooltip)
        return;
    if (window == main_window.sector_map && sector_under_cursor() != tipped_sector)
        SendMessageA(map_tooltip, TTM_UPDATE, 0, 0);
    if (window == list_header())
        for (int column = 0; column < 2; ++column) {
            TTTOOLINFOA tool = heading_tool(column);
            SendMessageA(map_tooltip, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&tool));
        }
}

HWND map_tooltip_window()
{
    return map_tooltip;
}
