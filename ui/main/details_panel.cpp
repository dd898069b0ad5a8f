// The details panel's controls: fills them from one sector of the image or
// empties them, and enables the buttons that act on the Selection.
#include "ui/main/details_panel.h"
#include "resources/resource_ids.h"
#include "ui/main/command_state.h"
#include "ui/main/label_text.h"
#include "ui/main/panel_tooltips.h"
#include "ui/main/program_state.h"

namespace {

HWND panel_control(int id)
{
    return main_window.panel[id - IDC_WRONG_HEADER_FLAG];
}

void show_control(HWND control, bool visible)
{
    ShowWindow(control, visible ? SW_SHOWNA : SW_HIDE);
}

void set_panel_text(int id, const char* text)
{
    set_label_text(panel_control(id), text);
}

void show_panel_control(int id, bool visible)
{
    show_control(panel_control(id), visible);
}

}  // namespace

void show_sector_details(int sector)
{
    if (sector >= 0)
        update_details_panel(sector);
    else if (!details_cleared)
        clear_details_panel();
    show_command_button(IDC_VIEW_SECTOR);
}

void update_details_panel(int sector)
{
    SectorDetails details;
    init_sector_details(details);
    // All flags are decided before any text is set, so a label that repaints
    // while its text changes is already coloured for the new sector.
    describe_image_sector(cartridge_image, catalogue, sector, details, panel_flags);
    show_panel_control(IDC_WRONG_HEADER_FLAG, details.wrong_header_flag);
    show_panel_control(IDC_NUMBER_REPEATED, details.number_repeated);
    set_panel_text(IDC_SECTOR_NUMBER, details.sector_number_line.text);
    SetWindowTextA(main_window.panel_cartridge_name, details.cartridge_name);
    set_panel_tooltip(main_window.panel_cartridge_name, details.cartridge_name);
    set_panel_text(IDC_HEADER_CHECKSUM, details.header_checksum_line.text);
    show_panel_control(IDC_WRONG_RECORD_FLAG, details.wrong_record_flag);
    SetWindowTextA(main_window.panel_file_name, details.file_name);
    set_panel_tooltip(main_window.panel_file_name, details.file_name);
    set_panel_text(IDC_RECORD_NUMBER, details.record_number_line.text);
    show_panel_control(IDC_END_OF_FILE, details.end_of_file);
    set_panel_text(IDC_RECORD_CHECKSUM, details.record_checksum_line.text);
    set_panel_text(IDC_DATA_CHECKSUM, details.data_checksum_line.text);
    set_panel_text(IDC_TYPE, details.type_line);
    set_panel_text(IDC_DATA_LENGTH, data_length_text(details));
    if (details_cleared) {
        show_panel_control(IDC_CARTRIDGE_NAME_CAPTION, true);
        show_control(main_window.panel_cartridge_name, true);
        show_panel_control(IDC_FILE_NAME_CAPTION, true);
        show_control(main_window.panel_file_name, true);
        details_cleared = false;
    }
}

void clear_details_panel()
{
    show_panel_control(IDC_WRONG_HEADER_FLAG, false);
    show_panel_control(IDC_NUMBER_REPEATED, false);
    set_panel_text(IDC_SECTOR_NUMBER, "");
    show_panel_control(IDC_CARTRIDGE_NAME_CAPTION, false);
    show_control(main_window.panel_cartridge_name, false);
    set_panel_text(IDC_HEADER_CHECKSUM, "");
    show_panel_control(IDC_WRONG_RECORD_FLAG, false);
    show_panel_control(IDC_FILE_NAME_CAPTION, false);
    show_control(main_window.panel_file_name, false);
    set_panel_text(IDC_TYPE, "");
    set_panel_text(IDC_RECORD_NUMBER, "");
    set_panel_text(IDC_DATA_LENGTH, "");
    show_panel_control(IDC_END_OF_FILE, false);
    set_panel_text(IDC_RECORD_CHECKSUM, "");
    set_panel_text(IDC_DATA_CHECKSUM, "");
    details_cleared = true;
}

void update_file_buttons()
{
    for (int id : {IDC_SAVE_FILE, IDC_SAVE_PAYLOAD, IDC_SAVE_TAP})
        show_command_button(id);
}
