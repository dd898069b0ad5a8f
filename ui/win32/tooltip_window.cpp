// One creation of a tooltip control for every window that has tips.
#include "ui/win32/tooltip_window.h"
#include <commctrl.h>

HWND create_tooltip_window(HWND owner, HINSTANCE instance)
{
    return CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, instance,
                           nullptr);
}
