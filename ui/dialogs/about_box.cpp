// The About box: a message box owned by the main window with the program's icon and the
// text of about_box_model.cpp, opened from the system menu.
#include "ui/dialogs/about_box.h"
#include <string>
#include "loopcart_version.h"
#include "resources/resource_ids.h"
#include "ui/dialogs/about_box_model.h"
#include "ui/win32/message_boxes.h"

void add_about_item(HWND dialog)
{
    HMENU menu = GetSystemMenu(dialog, FALSE);
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, IDM_ABOUT, ABOUT_ITEM_TEXT);
}

bool about_command(HWND dialog, WPARAM wparam)
{
    // The system uses the low four bits of its own commands.
    if ((wparam & 0xFFF0) != IDM_ABOUT)
        return false;
    const std::string text = about_text({LOOPCART_VERSION, LOOPCART_LICENCE, LOOPCART_COPYRIGHT});
    MSGBOXPARAMSA box = {};
    box.cbSize = sizeof box;
    box.hwndOwner = dialog;
    box.hInstance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(dialog, GWLP_HINSTANCE));
    box.lpszText = text.c_str();
    box.lpszCaption = ABOUT_CAPTION;
    box.dwStyle = MB_OK | MB_USERICON;
    box.lpszIcon = MAKEINTRESOURCEA(IDI_LOOPCART);
    message_box_indirect(box);
    return true;
}
