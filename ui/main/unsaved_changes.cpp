// The question before an image with unsaved changes is thrown away, and the save on Yes.
#include "ui/main/unsaved_changes.h"
#include "ui/main/image_file.h"
#include "ui/main/program_state.h"
#include "ui/main/unsaved_changes_model.h"
#include "ui/win32/message_boxes.h"

namespace {
constexpr char QUESTION_CAPTION[] = "Loopcart";
}

bool may_discard_changes()
{
    if (!image_modified)
        return true;
    char text[SAVE_QUESTION_BUFFER];
    switch (show_path_box(main_window.main_dialog, save_question_text(image_path, text), QUESTION_CAPTION,
                          MB_YESNOCANCEL | MB_ICONWARNING)) {
    case IDNO:
        return true;
    case IDYES:
        // The question names the file, so Yes writes that file. A cancelled or failed
        // save keeps the image and stops the command.
        return save_image_in_place();
    default:
        return false;
    }
}
