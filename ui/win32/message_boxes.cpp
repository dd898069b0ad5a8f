// The error boxes: task-modal, owned by the window whose command failed.
#include "ui/win32/message_boxes.h"
#include <string>
#include "io/wide_text.h"

void show_error_box(HWND owner, const char* text)
{
    MessageBoxA(owner, text, nullptr, MB_ICONERROR | MB_TASKMODAL);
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
    return MessageBoxW(owner, wide_text(text).c_str(), caption ? wide_caption.c_str() : nullptr,
                       style | MB_TASKMODAL);
}
