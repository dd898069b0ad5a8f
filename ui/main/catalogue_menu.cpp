// The list's right-click menu built, shown at the click and its choice sent
// on as the command of the same name.
#include "ui/main/catalogue_menu.h"
#include <commctrl.h>
#include <cstring>
#include "resources/resource_ids.h"
#include "ui/main/details_panel_model.h"
#include "ui/main/entry_commands.h"
#include "ui/main/export_commands.h"
#include "ui/main/file_window.h"
#include "ui/main/program_state.h"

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

// The selected file allows the command: viewing and the exports as their buttons, renaming and
// deleting any entry of a cartridge that is not write-protected.
bool command_allowed(int id)
{
    FileCommands can = file_commands(cartridge_image, catalogue, selection.selected_file);
    switch (id) {
    case IDC_SAVE_PAYLOAD:
        return can.save_payload;
    case IDC_SAVE_TAP:
        return can.save_tap;
    case IDM_RENAME:
    case IDM_DELETE:
        return can.change_entry;
    default:
        return can.save_file;
    }
}

// A change the protection alone greys says so beside it, where a menu shows its keys.
void say_write_protected(HMENU menu, int id)
{
    char text[64];
    if (GetMenuStringA(menu, UINT(id), text, sizeof text - sizeof WRITE_PROTECTED_MARK, MF_BYCOMMAND) > 0) {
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
    for (int id : MENU_COMMANDS)
        enable_item(items, id, command_allowed(id));
    SetMenuDefaultItem(items, IDM_VIEW_FILE, FALSE);
    if (selection.selected_file >= 0 && write_protect(cartridge_image) != 0) {
        say_write_protected(items, IDM_RENAME);
        say_write_protected(items, IDM_DELETE);
    }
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
    if (!command_allowed(id))
        return;
    switch (id) {
    case IDM_VIEW_FILE:
        view_selected_file();
        break;
    case IDC_SAVE_FILE:
        export_file_data(selection.selected_file, EXPORT_FORM_RAW);
        break;
    case IDC_SAVE_PAYLOAD:
        export_file_data(selection.selected_file, EXPORT_FORM_PAYLOAD);
        break;
    case IDC_SAVE_TAP:
        export_tap(selection.selected_file);
        break;
    case IDM_RENAME:
        rename_selected_entry();
        break;
    case IDM_DELETE:
        delete_selected_entry();
        break;
    }
}
