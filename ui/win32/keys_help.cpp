// The keys box: a window's keys as the system's message box shows them.
#include "ui/win32/keys_help.h"
#include "ui/win32/message_boxes.h"

void show_keys_help(HWND window, const char* keys)
{
    message_box(window, keys, "Keys", MB_OK | MB_ICONINFORMATION);
}
