// A load checks the file before it changes anything and leaves every outcome in place
// before its box; a save goes through the save dialog and the safe writer.
#include "ui/main/image_file.h"
#include <windows.h>
#include <commctrl.h>
#include <cstdio>
#include <cstring>
#include <string>
#include "io/file_io.h"
#include "ui/main/build_catalogue.h"
#include "ui/main/image_modified.h"
#include "ui/main/label_text.h"
#include "ui/main/program_state.h"
#include "ui/main/recent_files.h"
#include "ui/main/sector_map.h"
#include "ui/main/selection.h"
#include "ui/win32/file_dialog.h"
#include "ui/win32/message_boxes.h"
#include "ui/win32/save_command.h"

namespace {

constexpr const wchar_t MDR_FILTER[] = L"MDR files\0*.MDR\0";
// "Open..." takes tapes as a drop does, and a cartridge under any other name, as a drop
// and the command line do.
constexpr const wchar_t OPEN_FILTER[] = L"Cartridges and tapes\0*.mdr;*.tap;*.tzx\0MDR files\0*.MDR\0"
                                        L"Tapes (TAP, TZX)\0*.tap;*.tzx\0All files (*.*)\0*.*\0";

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
    end_history(undo_history);
    image_path[0] = '\0';
    show_window_title();
    set_label_text(main_window.path_label, "");
    set_label_text(main_window.cartridge_label, "");
    show_save_state();
    redraw(main_window.write_protected_label);
    show_selection();
    show_error_box(main_window.main_dialog, READ_FAILED_TEXT);
}

// The whole image through a safe write that has begun; then it has no unsaved changes.
// The image then belongs to the file it was saved to, whether it had another or none.
bool finish_image_save(SafeWrite& write)
{
    if (!write_safe_block(write, cartridge_image.storage, DWORD(image_byte_count(cartridge_image))))
        return false;
    if (!commit_safe_write(write))
        return false;
    // Saved under a new name, the window holds that file from now on, as Windows' "Save
    // As" does: its title, its path label and Ctrl+S name it.
    if (std::strcmp(image_path, write.destination) != 0) {
        std::snprintf(image_path, sizeof image_path, "%s", write.destination);
        set_path_label_text(main_window.path_label, image_path);
    }
    note_recent_file(image_path);
    mark_image_saved();
    return true;
}

}  // namespace

void open_image_path(const char* path)
{
    // The reader leaves the image as it was until its size test has passed.
    IoResult read = read_cartridge_file(path, cartridge_image);
    if (read.status == IO_FAILED && read.step == IO_AT_OPEN) {
        show_cannot_open_box(main_window.main_dialog, path);
        return;
    }
    if (read.status != IO_OK && read.step != IO_AT_READ) {
        // A size the system would not give counts as no MDR size.
        show_error_box(main_window.main_dialog,
                       read.status == IO_TOO_MANY_SECTORS ? TOO_MANY_SECTORS_TEXT : NOT_MDR_TEXT);
        return;
    }

    // The image holds the file's bytes, or after a failed read anything: what showed the old one goes.
    if (image_modified)
        set_image_modified(false);
    catalogue.file_count = 0;
    empty_catalogue_list();
    selection.selected_sector = -1;
    discard_map_picture();
    if (read.status != IO_OK) {
        read_failed();
        return;
    }
    std::snprintf(image_path, sizeof image_path, "%s", path);
    start_history(undo_history, cartridge_image, true);
    note_recent_file(path);
    show_window_title();
    set_path_label_text(main_window.path_label, path);
    show_save_state();
    redraw(main_window.write_protected_label);
    build_catalogue(false);
}

bool ask_path_to_open(std::string& path)
{
    return ask_open_path(path, main_window.main_dialog, OPEN_FILTER);
}

void show_untitled_image()
{
    catalogue.file_count = 0;
    empty_catalogue_list();
    selection.selected_sector = -1;
    discard_map_picture();
    image_path[0] = '\0';
    show_window_title();
    set_label_text(main_window.path_label, "");
    show_save_state();
    redraw(main_window.write_protected_label);
}

bool save_image_in_place()
{
    if (image_path[0] == '\0')
        return save_image_file();
    SafeWrite write;
    return begin_safe_write(write, image_path, main_window.main_dialog) && finish_image_save(write);
}

bool save_image_file()
{
    SafeWrite write;
    // Starts in the loaded file's folder with its name, so a copy needs only a new name.
    return begin_save(write, main_window.main_dialog, MDR_FILTER, L"mdr", image_path) && finish_image_save(write);
}
