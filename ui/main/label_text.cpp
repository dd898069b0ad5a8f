// Wine's SS_SIMPLE statics keep their old text when emptied; every label the program
// empties goes through here. The labels' text colours.
#include "ui/main/label_text.h"
#include "io/wide_text.h"

namespace {

constexpr COLORREF RED_TEXT = 0x0000FF;
// Taken from the button face as one 32-bit subtraction: each of red, green and
// blue 0x20 darker for the usual light greys.

void repaint_if_emptied(HWND label, const char* text)
{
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

}  // namespace

void set_label_text(HWND label, const char* text)
{
    SetWindowTextA(label, text);
    repaint_if_emptied(label, text);
}

void set_path_label_text(HWND label, const char* path)
{
    SetWindowTextW(label, wide_text(path).c_str());
    repaint_if_emptied(label, path);
}

COLORREF label_text_colour(LabelColour colour)
{
    switch (colour) {
    case LABEL_COLOUR_RED:
        return RED_TEXT;
    default:
        return GetSysColor(COLOR_WINDOWTEXT);
    }
}
