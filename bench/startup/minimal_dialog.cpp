// The yardstick for Loopcart's start-up: the least a dialog program does with the main
// window's template, a modeless dialog and the message loop, with the one start-up call
// the template needs (common controls for its list view).
#include <windows.h>
#include <commctrl.h>
#include "resource_ids.h"

namespace {

INT_PTR CALLBACK minimal_dialog_proc(HWND, UINT message, WPARAM, LPARAM)
{
    if (message == WM_CLOSE) {
        PostQuitMessage(0);
        return TRUE;
    }
    return message == WM_INITDIALOG;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    INITCOMMONCONTROLSEX controls = {sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    HWND dialog = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_MAIN), nullptr, minimal_dialog_proc, 0);
    if (!dialog)
        return -1;
    MSG message = {};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageA(dialog, &message))
            DispatchMessageA(&message);
    }
    return int(message.wParam);
}
