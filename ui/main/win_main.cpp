// The program's entry point: start-up, the main dialog and the message loop.
#include <windows.h>
#include <cstdlib>
#include "ui/main/command_line.h"
#include "ui/main/main_dialog.h"
#include "ui/main/main_keys.h"
#include "ui/main/program_state.h"
#include "ui/main/window_placement.h"

// The wide entry point, so that the runtime splits the command line into wide arguments
// (__wargv) and a path outside the ANSI code page arrives whole.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    prepare_main_window(instance);
    HWND dialog = create_main_dialog(true);
    if (!dialog)
        return -1;
    act_on_command_line(__argc, __wargv);
    // Everything painted before the loop first waits: Wine copies the window to the screen
    // whenever the thread goes idle, and a control painted after that (the panel's etched
    // lines) would change the window a second time.
    RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    // No TranslateMessage: the accelerator table and IsDialogMessageA give the
    // dialog its keyboard (its keys, Tab, the default button, mnemonics).
    MSG message = {};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (!handle_main_window_message(message))
            DispatchMessageA(&message);
    }
    // The window is never destroyed before the end: the process ends with it.
    save_window_placement(dialog);
    return int(message.wParam);
}
