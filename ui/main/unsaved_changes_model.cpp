// The text of "Save changes to PATH?" for a named or an untitled image.
#include "ui/main/unsaved_changes_model.h"
#include <cstdio>

const char* save_question_text(const char* path, char (&text)[SAVE_QUESTION_BUFFER])
{
    std::snprintf(text, sizeof text, "Save changes to %s?", path[0] != '\0' ? path : "Untitled");
    return text;
}
