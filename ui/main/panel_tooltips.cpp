// One tooltip window over the details panel's two name fields, its texts set with theirs.
#include "ui/main/panel_tooltips.h"
#include <commctrl.h>
#include "ui/main/program_state.h"
#include "ui/win32/tooltip_window.h"

namespace {

HWND panel_tooltip;

TTTOOLINFOA tool_for(HWND field)
{
    TTTOOLINFOA tool = {};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = GetParent(field);
    tool.uId = reinterpret_cast<UINT_PTR>(field);
    return tool;
}

}  // namespace

void create_panel_tooltips(HWND dialog)
{
    panel_tooltip = create_tooltip_window(dialog, main_window.instance);
    if (!panel_tooltip)
        return;
    for (HWND field : {main_window.panel_cartridge_name, main_window.panel_file_name}) {
        TTTOOLINFOA tool = tool_for(field);
        tool.lpszText = const_cast<char*>("");
        SendMessageA(panel_tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void set_panel_tooltip(HWND field, const char* text)
{
    if (!panel_tooltip)
        return;
    TTTOOLINFOA tool = tool_for(field);
    tool.lpszText = const_cast<char*>(text);
    SendMessageA(panel_tooltip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
}

HWND panel_tooltip_window()
{
    return panel_tooltip;
}
