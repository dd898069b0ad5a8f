// The main window's error boxes: task-modal, owned by the main dialog.
#include "ui/main/message_boxes.h"
#include <windows.h>
#include "ui/main/program_state.h"

void show_error_box(const char* text)
{
    MessageBoxA(main_window.main_dialog, text, nullptr, MB_ICONERROR | MB_TASKMODAL);
}

void show_cannot_open_box(const char* path)
{
    MessageBoxA(main_window.main_dialog, path, OPEN_FAILED_CAPTION, MB_ICONWARNING | MB_TASKMODAL);
}
