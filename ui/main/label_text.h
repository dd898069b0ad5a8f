// Setting the text of a static label so that what it shows always follows,
// an emptied label included; the colour a label's text is drawn in.
#pragma once
#include <windows.h>
#include "ui/main/main_dialog_model.h"

// SetWindowTextA, and when `text` is empty also repaints the dialog behind the label.
void set_label_text(HWND label, const char* text);
// The same for a path in UTF-8, shown through SetWindowTextW as the file system spells it.
void set_path_label_text(HWND label, const char* path);
// The text colour of a label that `colour` does not leave to the dialog manager: red, or
// faint (the button face a little darker); LABEL_COLOUR_DEFAULT gives the dialog manager's.
COLORREF label_text_colour(LabelColour colour);
