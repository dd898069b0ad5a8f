// The recent cartridges' menu, its settings and its commands.
#include "ui/main/recent_files.h"
#include <vector>
#include "io/file_io.h"
#include "io/wide_text.h"
#include "resources/resource_ids.h"
#include "ui/main/program_state.h"
#include "ui/main/recent_files_model.h"
#include "ui/win32/message_boxes.h"
#include "ui/win32/settings.h"

namespace {

// T: the system's own items take R, M, S, N, X and C.
constexpr char RECENT_MENU_TEXT[] = "Recen&t cartridges";
constexpr char NO_RECENT_TEXT[] = "(none yet)";

HMENU recent_menu;

void load_recent_files()
{
    recent_files.clear();
    for (int i = 0; i < RECENT_FILES_MAX; ++i) {
        std::string path;
        if (read_setting_text(recent_file_setting(i).c_str(), path) && !path.empty())
            recent_files.push_back(path);
    }
}

void save_recent_files()
{
    for (int i = 0; i < RECENT_FILES_MAX; ++i) {
        const std::string name = recent_file_setting(i);
        if (size_t(i) < recent_files.size())
            write_setting_text(name.c_str(), recent_files[size_t(i)]);
        else
            delete_setting(name.c_str());
    }
}

void fill_recent_menu()
{
    if (!recent_menu)
        return;
    while (GetMenuItemCount(recent_menu) > 0)
        DeleteMenu(recent_menu, 0, MF_BYPOSITION);
    if (recent_files.empty())
        AppendMenuA(recent_menu, MF_STRING | MF_GRAYED, IDM_RECENT_FIRST, NO_RECENT_TEXT);
    for (size_t i = 0; i < recent_files.size(); ++i) {
        // Wide: the paths are as the file system spells them.
        const std::wstring item = wide_text(recent_file_item(int(i), recent_files[i]).c_str());
        AppendMenuW(recent_menu, MF_STRING, IDM_RECENT_FIRST + IDM_RECENT_STEP * i, item.c_str());
    }
}

void recent_files_changed()
{
    save_recent_files();
    fill_recent_menu();
}

}  // namespace

void create_recent_menu(HWND dialog)
{
    load_recent_files();
    recent_menu = CreatePopupMenu();
    // Between the system's own items and the separator above "About Loopcart...".
    HMENU system_menu = GetSystemMenu(dialog, FALSE);
    const UINT above_about = UINT(GetMenuItemCount(system_menu) - 2);
    InsertMenuA(system_menu, above_about, MF_BYPOSITION | MF_POPUP | MF_STRING, UINT_PTR(recent_menu),
                RECENT_MENU_TEXT);
    InsertMenuA(system_menu, above_about, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    fill_recent_menu();
}

void note_recent_file(const char* path)
{
    add_recent_file(recent_files, path);
    recent_files_changed();
}

bool recent_file_command(WPARAM command, std::string& chosen)
{
    chosen.clear();
    const UINT id = UINT(command & 0xFFF0);
    if (id < IDM_RECENT_FIRST || id >= IDM_RECENT_FIRST + IDM_RECENT_STEP * RECENT_FILES_MAX)
        return false;
    const size_t index = (id - IDM_RECENT_FIRST) / IDM_RECENT_STEP;
    if (index >= recent_files.size())
        return true;
    const std::string path = recent_files[index];
    if (!path_exists(path.c_str())) {
        const std::string text = path + "\n\nThis cartridge is no longer there. It is taken off the recent cartridges.";
        show_path_box(main_window.main_dialog, text.c_str(), "Recent cartridges", MB_OK | MB_ICONWARNING);
        remove_recent_file(recent_files, path);
        recent_files_changed();
        return true;
    }
    chosen = path;
    return true;
}
