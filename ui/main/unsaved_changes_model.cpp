// The text of "Save changes to PATH?" for a named or an untitled image.
#include "ui/main/unsaved_changes_model.h"
#include <cstdio>
#include "ui/main/main_dialog_model.h"

const char* save_question_text(const char* path, char (&text)[SAVE_QUESTION_BUFFER])
{
    std::snprintf(text, sizeof text, "Save changes to %s?", path[0] != '\0' ? path : UNTITLED_NAME);
    return text;
}
