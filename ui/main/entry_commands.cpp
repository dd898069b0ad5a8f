// Rename and Delete from the catalogue list's menu: each refusal in a box, each
// change followed by entries_changed.
#include "ui/main/entry_commands.h"
#include <windows.h>
#include "image/cartridge_edit.h"
#include "ui/main/build_catalogue.h"
#include "ui/main/cartridge_change_model.h"
#include "ui/main/program_state.h"
#include "ui/main/rename_dialog.h"
#include "ui/main/selection.h"
#include "ui/win32/message_boxes.h"

bool refused_as_protected()
{
    if (!refused_for_protection(cartridge_image, false))
        return false;
    char text[CHANGE_TEXT_BUFFER];
    show_error_box(main_window.main_dialog,
                   edit_refusal_text({EDIT_WRITE_PROTECTED, 0, 0}, cartridge_image, catalogue, text));
    return true;
}

void rename_selected_entry()
{
    const int entry = selection.selected_file;
    if (entry < 0 || refused_as_protected())
        return;
    uint8_t name[SPECTRUM_NAME_LENGTH];
    if (!ask_entry_name(entry, name))
        return;
    const int first = first_sector(catalogue, entry);
    EditResult result = rename_entry(cartridge_image, catalogue, entry, name, false);
    if (result.verdict != EDIT_DONE) {
        char text[CHANGE_TEXT_BUFFER];
        show_error_box(main_window.main_dialog, edit_refusal_text(result, cartridge_image, catalogue, text));
        return;
    }
    entries_changed();
    // The renamed file stays selected: found again by its first sector.
    if (catalogue.sector_owner[first] != 0)
        select_file_in_list(catalogue.sector_owner[first] - 1);
}

void delete_selected_entry()
{
    const int entry = selection.selected_file;
    if (entry < 0 || refused_as_protected())
        return;
    char text[CHANGE_TEXT_BUFFER];
    if (message_box(main_window.main_dialog,
                    delete_question_text(entry_name(cartridge_image, catalogue, entry), text), "Loopcart",
                    MB_YESNO | MB_ICONWARNING | MB_TASKMODAL) != IDYES)
        return;
    EditResult result = delete_entry(cartridge_image, catalogue, entry, false);
    if (result.verdict != EDIT_DONE) {
        show_error_box(main_window.main_dialog, edit_refusal_text(result, cartridge_image, catalogue, text));
        return;
    }
    entries_changed();
}
