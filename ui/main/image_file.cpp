// A load checks the file before it changes anything and leaves every outcome in place
// before its box; a save goes through the save dialog and the safe writer.
#include "ui/main/image_file.h"
#include <windows.h>
#include <commctrl.h>
#include <cstdio>
#include "io/file_io.h"
#include "ui/main/ansi_path.h"
#include "ui/main/build_catalogue.h"
#include "ui/main/file_dialog.h"
#include "ui/main/image_modified.h"
#include "ui/main/label_text.h"
#include "ui/main/message_boxes.h"
#include "ui/main/program_state.h"
#include "ui/main/save_command.h"
#include "ui/main/sector_map.h"
#include "ui/main/selection.h"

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
    show_window_title();
    set_label_text(main_window.path_label, "");
    set_label_text(main_window.cartridge_label, "");
    redraw(main_window.write_protected_label);
    show_selection();
    show_error_box(READ_FAILED_TEXT);
}

// The whole image through a safe write that has begun; then it has no unsaved changes.
bool finish_image_save(SafeWrite& write)
{
    if (!write_safe_block(write, cartridge_image.storage, DWORD(image_byte_count(cartridge_image))))
        return false;
    if (!commit_safe_write(write))
        return false;
    set_image_modified(false);
    return true;
}

}  // namespace

void load_image(const char* path)
{
    char utf8[FILE_PATH_MAX];
    if (!ansi_to_utf8(path, utf8)) {
        show_cannot_open_box(path);
        return;
    }
    // The reader leaves the image as it was until its size test has passed.
    IoResult read = read_cartridge_file(utf8, cartridge_image);
    if (read.status == IO_FAILED && read.step == IO_AT_OPEN) {
        show_cannot_open_box(path);
        return;
    }
    if (read.status != IO_OK && read.step != IO_AT_READ) {
        // A size the system would not give counts as no MDR size.
        show_error_box(read.status == IO_TOO_MANY_SECTORS ? TOO_MANY_SECTORS_TEXT : NOT_MDR_TEXT);
        return;
    }

    // The image holds the file's bytes, or after a failed read anything: what showed the old one goes.
    if (image_modified)
        set_image_modified(false);
    catalogue.file_count = 0;
    SendMessageA(main_window.catalogue_list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(main_window.catalogue_list, LVM_DELETEALLITEMS, 0, 0);
    selection.selected_file = -1;
    selection.selected_sector = -1;
    discard_map_picture();
    if (read.status != IO_OK) {
        read_failed();
        return;
    }
    std::snprintf(image_path, sizeof image_path, "%s", path);
    show_window_title();
    set_label_text(main_window.path_label, path);
    redraw(main_window.write_protected_label);
    build_catalogue(false);
}

void open_image_file()
{
    char path[MAX_PATH];
    if (ask_open_path(path, MDR_FILTER))
        load_image(path);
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
    return begin_save(write, main_window.main_dialog, MDR_FILTER, "mdr") && finish_image_save(write);
}
