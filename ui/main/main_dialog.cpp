// The main dialog (resource 1000): the start-up steps before it exists, its
// initialisation, the label colours, and the hand-off of every command and drop.
#include "ui/main/main_dialog.h"
#include <commctrl.h>
#include <shellapi.h>  // HDROP only: the functions come from shell32 at the first drop
#include <string>
#include <vector>
#include "io/wide_text.h"
#include "resources/resource_ids.h"
#include "ui/dialogs/about_box.h"
#include "ui/main/catalogue_list.h"
#include "ui/main/catalogue_menu.h"
#include "ui/main/details_panel.h"
#include "ui/main/panel_tooltips.h"
#include "ui/main/recent_files.h"
#include "ui/main/image_file.h"
#include "ui/main/label_text.h"
#include "ui/main/main_dialog_model.h"
#include "ui/main/map_tooltips.h"
#include "ui/main/main_keys.h"
#include "ui/main/program_state.h"
#include "ui/main/sector_map.h"
#include "ui/main/status_bar.h"
#include "ui/main/tape_drop.h"
#include "ui/main/unsaved_changes.h"
#include "ui/main/window_layout.h"
#include "ui/main/window_placement.h"
#include "ui/main/window_commands.h"
#include "ui/main/write_protected_button.h"
#include "ui/win32/keys_help.h"
#include "ui/win32/system_library.h"
#include "ui/win32/window_icon.h"

namespace {

constexpr int DEFAULT_DPI = 120;

INT_PTR colour_label(HDC dc, HWND label)
{
    LabelColour colour =
        label_colour(GetDlgCtrlID(label), panel_flags, image_modified);
    if (colour == LABEL_COLOUR_DEFAULT)
        return FALSE;
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetTextColor(dc, label_text_colour(colour));
    return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
}

// The dialog's own background everywhere but under the map: painted there in the button
// face first and then black by the map, that area would change twice as the window
// appears.
INT_PTR erase_background(HWND dialog, HDC dc)
{
    RECT client;
    GetClientRect(dialog, &client);
    if (main_window.sector_map) {
        RECT map;
        GetWindowRect(main_window.sector_map, &map);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&map), 2);
        ExcludeClipRect(dc, map.left, map.top, map.right, map.bottom);
    }
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);  // erased
    return TRUE;
}

void keep_control_handles(HWND dialog)
{
    MainWindow& w = main_window;
    w.main_dialog = dialog;
    w.path_label = GetDlgItem(dialog, IDC_PATH_LABEL);
    w.cartridge_label = GetDlgItem(dialog, IDC_CARTRIDGE_LABEL);
    w.catalogue_list = GetDlgItem(dialog, IDC_CATALOGUE_LIST);
    w.save_button = GetDlgItem(dialog, IDC_SAVE);
    w.save_file_button = GetDlgItem(dialog, IDC_SAVE_FILE);
    w.save_payload_button = GetDlgItem(dialog, IDC_SAVE_PAYLOAD);
    w.save_tap_button = GetDlgItem(dialog, IDC_SAVE_TAP);
    w.view_sector_button = GetDlgItem(dialog, IDC_VIEW_SECTOR);
    w.write_protected_label = GetDlgItem(dialog, IDC_WRITE_PROTECTED);
    for (int id = IDC_WRONG_HEADER_FLAG; id <= IDC_NUMBER_REPEATED; ++id)
        w.panel[id - IDC_WRONG_HEADER_FLAG] = GetDlgItem(dialog, id);
    w.panel_cartridge_name = GetDlgItem(dialog, IDC_PANEL_CARTRIDGE_NAME);
    w.panel_file_name = GetDlgItem(dialog, IDC_PANEL_FILE_NAME);
}

INT_PTR initialise_dialog(HWND dialog, bool at_remembered_place)
{
    keep_control_handles(dialog);
    create_panel_tooltips(dialog);
    attach_write_protected(main_window.write_protected_label);
    show_program_icon(dialog);
    add_about_item(dialog);
    create_recent_menu(dialog);
    create_status_bar(dialog);
    if (!create_sector_map(dialog)) {
        PostQuitMessage(0);
        return TRUE;
    }
    grow_main_window(dialog);
    if (at_remembered_place)
        restore_window_placement(dialog);
    // The column widths are measured in the dialog's own font.
    HDC dc = GetDC(dialog);
    HGDIOBJ old_font = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)));
    create_catalogue_columns(main_window.catalogue_list, dc);
    SelectObject(dc, old_font);
    ReleaseDC(dialog, dc);
    create_map_tooltips(dialog);
    return TRUE;
}

// A "Recent cartridges" item: the cartridge opened, after the unsaved-changes question.
bool open_recent_file(WPARAM command)
{
    std::string path;
    if (!recent_file_command(command, path))
        return false;
    if (!path.empty() && may_discard_changes())
        open_image_path(path.c_str());
    return true;
}

INT_PTR notify(const NMHDR* header)
{
    if (give_map_tip(header))
        return TRUE;
    switch (header->code) {
    case LVN_COLUMNCLICK:
        return on_column_click(reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
    case LVN_ITEMCHANGED:
        return on_item_changed(reinterpret_cast<const NMLISTVIEW*>(header));
    case NM_DBLCLK:
        // A double click on a row views its file; one on empty list space does nothing.
        if (header->hwndFrom == main_window.catalogue_list &&
            reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem >= 0)
            run_window_command(IDM_VIEW_FILE, FROM_CONTROL);
        return TRUE;
    default:
        return FALSE;
    }
}

// Only notification code 0 (BN_CLICKED, STN_CLICKED) acts: a double click on "Write
// protected" toggles it once. The command table says whether it runs.
INT_PTR command(WPARAM wparam)
{
    if (HIWORD(wparam) != 0)
        return FALSE;
    // Wine sends the items of a submenu of the system menu as WM_COMMAND, Windows as
    // WM_SYSCOMMAND: "Recent cartridges" takes either.
    if (open_recent_file(LOWORD(wparam)))
        return TRUE;
    return run_window_command(LOWORD(wparam), FROM_CONTROL) ? TRUE : FALSE;
}

// Tapes (the first dropped file named .tap or .tzx) have their files added to the open
// cartridge; anything else is loaded as "Open..." would, the first file only, after
// the question about unsaved changes. The drop is released.
void drop_files(HDROP drop)
{
    // shell32 comes with the first drop, not with the program.
    using QueryFile = UINT(WINAPI*)(HDROP, UINT, wchar_t*, UINT);
    using Finish = void(WINAPI*)(HDROP);
    auto query_file = system_function<QueryFile>("shell32.dll", "DragQueryFileW");
    auto finish = system_function<Finish>("shell32.dll", "DragFinish");
    const UINT dropped = query_file ? query_file(drop, 0xFFFFFFFF, nullptr, 0) : 0;
    // The names are copied and the drop released before anything else: a question, a
    // load or an addition may sit in a message box.
    std::vector<std::string> names;
    for (UINT i = 0; i < dropped; ++i) {
        wchar_t path[MAX_PATH];
        if (query_file(drop, i, path, MAX_PATH) != 0)
            names.push_back(utf8_text(path));
    }
    if (finish)
        finish(drop);
    if (names.empty())
        return;
    if (!is_tape_file_name(names[0].c_str())) {
        if (may_discard_changes())
            open_image_path(names[0].c_str());
        return;
    }
    std::vector<const char*> tapes;
    for (const std::string& name : names)
        if (is_tape_file_name(name.c_str()))
            tapes.push_back(name.c_str());
    add_dropped_tapes(tapes.data(), int(tapes.size()));
}

}  // namespace

void prepare_main_window(HINSTANCE instance)
{
    main_window.instance = instance;
    main_window.keys = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDR_MAIN_KEYS));
    INITCOMMONCONTROLSEX controls = {};
    controls.dwSize = sizeof(INITCOMMONCONTROLSEX);
    controls.dwICC = ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES;
    InitCommonControlsEx(&controls);
    main_window.screen_dpi_x = DEFAULT_DPI;
    main_window.screen_dpi_y = DEFAULT_DPI;
    if (HDC screen = GetDC(nullptr)) {
        main_window.screen_dpi_x = GetDeviceCaps(screen, LOGPIXELSX);
        main_window.screen_dpi_y = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    prepare_sector_map(instance, main_window.screen_dpi_x, main_window.screen_dpi_y);
}

HWND create_main_dialog(bool at_remembered_place)
{
    // A wide dialog: an ANSI one would keep its title in the ANSI code page, and a file
    // named in Greek or Japanese would show there as "?".
    return CreateDialogParamW(main_window.instance, MAKEINTRESOURCEW(IDD_MAIN), nullptr, main_dialog_proc,
                              LPARAM(at_remembered_place));
}

INT_PTR CALLBACK main_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_INITDIALOG:
        return initialise_dialog(dialog, lparam != 0);
    case WM_SIZE:
        lay_out_main_window(dialog, wparam);
        return TRUE;
    case WM_GETMINMAXINFO:
        limit_main_window_size(reinterpret_cast<MINMAXINFO*>(lparam));
        return TRUE;
    case WM_CLOSE:
        if (may_discard_changes())
            PostQuitMessage(0);
        return TRUE;
    case WM_COMMAND:
        if (is_key_command(wparam, lparam)) {
            key_command(LOWORD(wparam));
            return TRUE;
        }
        return command(wparam);
    case WM_DRAWITEM:
        return draw_write_protected(reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
    case WM_SYSCOMMAND:
        return about_command(dialog, wparam) || open_recent_file(wparam);
    case WM_NOTIFY:
        return notify(reinterpret_cast<const NMHDR*>(lparam));
    case WM_HELP:
        show_keys_help(dialog, MAIN_WINDOW_KEYS);
        return TRUE;
    case WM_SETCURSOR:
        follow_mouse_for_tips(reinterpret_cast<HWND>(wparam));
        return FALSE;  // the cursor itself is the system's
    case WM_DROPFILES:
        drop_files(reinterpret_cast<HDROP>(wparam));
        return TRUE;
    case WM_CTLCOLORSTATIC:
        return colour_label(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam));
    case WM_ERASEBKGND:
        return erase_background(dialog, reinterpret_cast<HDC>(wparam));
    case WM_CONTEXTMENU:
        if (reinterpret_cast<HWND>(wparam) != main_window.catalogue_list)
            return FALSE;
        show_catalogue_menu(lparam);
        return TRUE;
    default:
        return FALSE;
    }
}
