// The program's entry point: start-up, the main dialog and the message loop.
#include <windows.h>
#include "ui/main/command_line.h"
#include "ui/main/main_dialog.h"
#include "ui/main/program_state.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    prepare_main_window(instance);
    HWND dialog = create_main_dialog();
    if (!dialog)
        return -1;
    act_on_command_line();
    // No TranslateMessage and no accelerators: IsDialogMessageA gives the
    // dialog its keyboard (Tab, the default button, mnemonics).
    MSG message = {};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageA(dialog, &message))
            DispatchMessageA(&message);
    }
    return int(message.wParam);
}
