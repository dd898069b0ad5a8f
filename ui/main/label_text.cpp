// Wine's SS_SIMPLE statics keep their old text when emptied; every label the program
// empties goes through here.
#include "ui/main/label_text.h"

void set_label_text(HWND label, const char* text)
{
    SetWindowTextA(label, text);
    if (text[0] != '\0')
        return;
    // Wine paints a static with SS_SIMPLE only when it has text, so emptying
    // one leaves its old text on the screen. The dialog behind the label
    // (which does not clip its children) erases that area when it repaints it.
    HWND parent = GetParent(label);
    RECT area = {};
    if (!parent || !GetWindowRect(label, &area))
        return;
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&area), 2);
    RedrawWindow(parent, &area, nullptr, RDW_INVALIDATE | RDW_ERASE);
}
