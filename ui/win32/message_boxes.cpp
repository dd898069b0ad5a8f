// The message boxes: centred on their owner through a hook that lives for
// one box; the error boxes task-modal, owned by the window whose command failed.
#include "ui/win32/message_boxes.h"
#include <algorithm>
#include <string>
#include "io/wide_text.h"

namespace {

HHOOK centring_hook;
HWND centring_owner;

void centre_on(HWND box, HWND owner)
{
    RECT o, b;
    if (!GetWindowRect(owner, &o) || !GetWindowRect(box, &b))
        return;
    const int width = b.right - b.left;
    const int height = b.bottom - b.top;
    int x = o.left + (o.right - o.left - width) / 2;
    int y = o.top + (o.bottom - o.top - height) / 2;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoA(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        x = std::max(LONG(work.left), std::min(LONG(x), work.right - width));
        y = std::max(LONG(work.top), std::min(LONG(y), work.bottom - height));
    }
    SetWindowPos(box, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The first window activated after the hook is set is the box: placed, and the hook gone.
LRESULT CALLBACK centre_on_activation(int code, WPARAM wparam, LPARAM lparam)
{
    const LRESULT next = CallNextHookEx(centring_hook, code, wparam, lparam);
    if (code == HCBT_ACTIVATE) {
        UnhookWindowsHookEx(centring_hook);
        centring_hook = nullptr;
        centre_on(reinterpret_cast<HWND>(wparam), centring_owner);
    }
    return next;
}

void begin_centring(HWND owner)
{
    HWND top = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
    if (!top || !IsWindowVisible(top) || centring_hook)
        return;
    centring_owner = top;
    centring_hook = SetWindowsHookExA(WH_CBT, centre_on_activation, nullptr, GetCurrentThreadId());
}

// A box that failed to show leaves no hook to move the next window activated.
void end_centring()
{
    if (centring_hook)
        UnhookWindowsHookEx(centring_hook);
    centring_hook = nullptr;
}

}  // namespace

int message_box(HWND owner, const char* text, const char* caption, UINT style)
{
    begin_centring(owner);
    const int answer = MessageBoxA(owner, text, caption, style);
    end_centring();
    return answer;
}

int message_box_wide(HWND owner, const wchar_t* text, const wchar_t* caption, UINT style)
{
    begin_centring(owner);
    const int answer = MessageBoxW(owner, text, caption, style);
    end_centring();
    return answer;
}

int message_box_indirect(const MSGBOXPARAMSA& params)
{
    begin_centring(params.hwndOwner);
    const int answer = MessageBoxIndirectA(&params);
    end_centring();
    return answer;
}

void show_error_box(HWND owner, const char* text)
{
    message_box(owner, text, nullptr, MB_ICONERROR | MB_TASKMODAL);
}

void show_cannot_open_box(HWND owner, const char* path)
{
    show_path_box(owner, path, OPEN_FAILED_CAPTION, MB_ICONWARNING);
}

void show_path_error_box(HWND owner, const char* text)
{
    show_path_box(owner, text, nullptr, MB_ICONERROR);
}

int show_path_box(HWND owner, const char* text, const char* caption, UINT style)
{
    std::wstring wide_caption = caption ? wide_text(caption) : std::wstring();
    return message_box_wide(owner, wide_text(text).c_str(), caption ? wide_caption.c_str() : nullptr,
                            style | MB_TASKMODAL);
}
