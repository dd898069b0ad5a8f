// The list's right-click menu built, shown at the click and its choice sent
// on as the command of the same name.
#include "ui/main/catalogue_menu.h"
#include <commctrl.h>
#include <cstring>
#include "resources/resource_ids.h"
#include "ui/main/command_state.h"
#include "ui/main/program_state.h"
#include "ui/main/window_commands.h"

namespace {

constexpr char WRITE_PROTECTED_MARK[] = "\tWrite protected";

void enable_item(HMENU menu, int id, bool enabled)
{
    EnableMenuItem(menu, UINT(id), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

// The keyboard's menu (Shift+F10, the menu key) opens below the selected row, or at the
// list's corner when no row is selected.
POINT keyboard_menu_point()
{
    HWND list = main_window.catalogue_list;
    RECT r = {};
    int row = int(SendMessageA(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED));
    r.left = LVIR_LABEL;
    if (row < 0 || !SendMessageA(list, LVM_GETITEMRECT, WPARAM(row), LPARAM(&r)))
        r = {0, 0, 0, 0};
    POINT point = {r.left, r.bottom};
    ClientToScreen(list, &point);
    return point;
}

// A change the protection alone greys says so beside it, in place of its key.
void say_write_protected(HMENU menu, int id)
{
    char text[64];
    if (GetMenuStringA(menu, UINT(id), text, sizeof text - sizeof WRITE_PROTECTED_MARK, MF_BYCOMMAND) > 0) {
        if (char* key = std::strchr(text, '\t'))
            *key = '\0';
        std::strcat(text, WRITE_PROTECTED_MARK);
        ModifyMenuA(menu, UINT(id), MF_BYCOMMAND | MF_STRING | MF_GRAYED, UINT_PTR(id), text);
    }
}

constexpr int MENU_COMMANDS[] = {IDM_VIEW_FILE, IDC_SAVE_FILE, IDC_SAVE_PAYLOAD, IDC_SAVE_TAP, IDM_RENAME, IDM_DELETE};

}  // namespace

HMENU load_catalogue_menu()
{
    HMENU menu = LoadMenuA(main_window.instance, MAKEINTRESOURCEA(IDR_CATALOGUE_MENU));
    HMENU items = GetSubMenu(menu, 0);
    for (int id : MENU_COMMANDS) {
        CommandUse use = window_command_use(id);
        enable_item(items, id, use == COMMAND_ALLOWED);
        if (use == COMMAND_REFUSED)
            say_write_protected(items, id);
    }
    SetMenuDefaultItem(items, IDM_VIEW_FILE, FALSE);
    return menu;
}

void show_catalogue_menu(LPARAM position)
{
    // Empty list space selects nothing, and a menu of greyed items helps no one.
    if (selection.selected_file < 0)
        return;
    POINT point = {short(LOWORD(position)), short(HIWORD(position))};
    if (position == -1)
        point = keyboard_menu_point();
    HMENU menu = load_catalogue_menu();
    int id = TrackPopupMenu(GetSubMenu(menu, 0), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, point.x, point.y, 0,
                            main_window.main_dialog, nullptr);
    DestroyMenu(menu);
    if (id != 0)
        run_catalogue_command(id);
}

void run_catalogue_command(int id)
{
    run_window_command(id, FROM_CONTROL);
}
