// A load checks the file before it changes anything and leaves every outcome in place
// before its box; a save goes through the save dialog and the safe writer.
#include "ui/main/image_file.h"
#include <commctrl.h>
#include <cstdio>
#include <string>
#include <vector>
#include "text/file_path.h"
#include "resources/resource_ids.h"
#include "ui/main/build_catalogue.h"
#include "ui/main/control_state.h"
#include "ui/main/label_text.h"
#include "ui/main/program_state.h"
#include "ui/main/file_dialog.h"
#include "ui/main/save_command.h"
#include "ui/main/sector_map.h"
#include "ui/main/selection.h"
#include "ui/main/system_library.h"
#include "ui/main/tap_files.h"
#include "ui/main/unsaved_changes.h"

namespace {

constexpr const char MDR_FILTER[] = "MDR files\0*.MDR\0";

void redraw(HWND window)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE);
}



// What every outcome of a read leaves is final before its box is shown:
// the window repaints behind a modal box.
void read_failed()
{
    SendMessageA(main_window.catalogue_list, WM_SETREDRAW, TRUE, 0);
    cartridge_image.sector_count = 0;
    image_path[0] = '\0';
    set_label_text(main_window.path_label, "");
    set_label_text(main_window.cartridge_label, "");
    redraw(main_window.write_protected_label);
    show_selection();
    show_error_box(READ_FAILED_TEXT);
}

}  // namespace

void show_error_box(const char* text)
{
    MessageBoxA(main_window.main_dialog, text, nullptr, MB_ICONERROR | MB_TASKMODAL);
}

void show_cannot_open_box(const char* path)
{
    MessageBoxA(main_window.main_dialog, path, OPEN_FAILED_CAPTION, MB_ICONWARNING | MB_TASKMODAL);
}

// image_modified, the path label's colour and "Save..." change together.
void set_image_modified(bool modified)
{
    image_modified = modified;
    redraw(main_window.path_label);
    enable_control(main_window.save_button, modified);
}

void load_image(const char* path)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        show_cannot_open_box(path);
        return;
    }
    // The whole 64-bit size: a file of 4 GiB and more must not pass on its low 32 bits.
    LARGE_INTEGER size = {};
    MdrSize mdr = {MDR_SIZE_NOT_MDR, 0};
    if (GetFileSizeEx(file, &size))
        mdr = check_mdr_size(uint64_t(size.QuadPart));
    if (mdr.verdict != MDR_SIZE_OK) {
        CloseHandle(file);
        show_error_box(mdr.verdict == MDR_SIZE_TOO_MANY_SECTORS ? TOO_MANY_SECTORS_TEXT : NOT_MDR_TEXT);
        return;
    }

    if (image_modified)
        set_image_modified(false);
    catalogue.file_count = 0;
    cartridge_image.sector_count = mdr.sector_count;
    SendMessageA(main_window.catalogue_list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(main_window.catalogue_list, LVM_DELETEALLITEMS, 0, 0);
    selection.selected_file = -1;
    selection.selected_sector = -1;
    discard_map_picture();

    const DWORD wanted = DWORD(image_byte_count(cartridge_image));
    DWORD read = 0;
    bool complete = ReadFile(file, cartridge_image.storage, wanted, &read, nullptr) && read == wanted;
    CloseHandle(file);
    if (!complete) {
        read_failed();
        return;
    }
    std::snprintf(image_path, sizeof image_path, "%s", path);
    set_label_text(main_window.path_label, path);
    redraw(main_window.write_protected_label);
    build_catalogue(false);
}

void open_image_file()
{
    if (!may_discard_changes())
        return;
    char path[MAX_PATH];
    if (ask_open_path(path, MDR_FILTER))
        load_image(path);
}

void load_dropped_file(HDROP drop)
{
    // shell32 comes with the first drop, not with the program.
    using QueryFile = UINT(WINAPI*)(HDROP, UINT, char*, UINT);
    using Finish = void(WINAPI*)(HDROP);
    auto query_file = system_function<QueryFile>("shell32.dll", "DragQueryFileA");
    auto finish = system_function<Finish>("shell32.dll", "DragFinish");
    const UINT dropped = query_file ? query_file(drop, 0xFFFFFFFF, nullptr, 0) : 0;
    // The names are copied and the drop released before anything else: a question, a
    // load or an addition may sit in a message box.
    std::vector<std::string> names;
    for (UINT i = 0; i < dropped; ++i) {
        char path[MAX_PATH];
        if (query_file(drop, i, path, MAX_PATH) != 0)
            names.push_back(path);
    }
    if (finish)
        finish(drop);
    if (names.empty())
        return;
    if (!has_extension(names[0].c_str(), names[0].size(), ".tap")) {
        // Anything else loads as before: the first file only.
        if (may_discard_changes())
            load_image(names[0].c_str());
        return;
    }
    std::vector<const char*> taps;
    for (const std::string& name : names)
        if (has_extension(name.c_str(), name.size(), ".tap"))
            taps.push_back(name.c_str());
    add_tap_files(taps.data(), int(taps.size()));
}

bool save_image_file()
{
    SafeWrite write;
    if (!begin_save(write, main_window.main_dialog, MDR_FILTER, "mdr"))
        return false;
    if (!write_safe_block(write, cartridge_image.storage, DWORD(image_byte_count(cartridge_image))))
        return false;
    if (!commit_safe_write(write))
        return false;
    set_image_modified(false);
    return true;
}
