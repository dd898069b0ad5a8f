// The Rename dialog's procedure: the current name shown, the typed one checked
// before the dialog closes.
#include "ui/main/rename_dialog.h"
#include <windows.h>
#include <cstring>
#include "image/cartridge_edit.h"
#include "resources/resource_ids.h"
#include "text/spectrum_name.h"
#include "ui/main/cartridge_change_model.h"
#include "ui/main/program_state.h"
#include "ui/win32/message_boxes.h"

namespace {

struct RenameRequest {
    int entry;
    uint8_t* name;  // 10 bytes, written on OK
};

// The edit's text in UTF-8, as the core reads names: the dialog is an ANSI window, but
// asked in wide characters it gives £ and © whatever the code page.
bool typed_text(HWND edit, char (&utf8)[4 * SPECTRUM_NAME_LENGTH * 4])
{
    wchar_t wide[4 * SPECTRUM_NAME_LENGTH];
    GetWindowTextW(edit, wide, 4 * SPECTRUM_NAME_LENGTH);
    return WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, sizeof utf8, nullptr, nullptr) != 0;
}

BOOL initialise(HWND dialog, RenameRequest* request)
{
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(request));
    char shown[NAME_TEXT_BUFFER];
    format_spectrum_name_trimmed(entry_name(cartridge_image, catalogue, request->entry), shown);
    HWND edit = GetDlgItem(dialog, IDC_RENAME_TEXT);
    SetWindowTextA(edit, shown);
    SendMessageA(edit, EM_LIMITTEXT, SPECTRUM_NAME_LENGTH, 0);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SetFocus(edit);
    return FALSE;  // the focus is set
}

void accept(HWND dialog)
{
    auto* request = reinterpret_cast<RenameRequest*>(GetWindowLongPtrA(dialog, DWLP_USER));
    char utf8[4 * SPECTRUM_NAME_LENGTH * 4];
    uint8_t name[SPECTRUM_NAME_LENGTH];
    NameInput input = {NAME_INPUT_NOT_UTF8, 0, 1, 0};
    if (typed_text(GetDlgItem(dialog, IDC_RENAME_TEXT), utf8))
        input = name_from_text(utf8, name);
    // Every refusal the dialog can know of keeps it open, the typed text kept for correction.
    char text[CHANGE_TEXT_BUFFER];
    if (input.verdict != NAME_INPUT_OK) {
        message_box(dialog, name_refusal_text(input, text), nullptr, MB_ICONERROR | MB_TASKMODAL);
        return;
    }
    const int other = entry_named(cartridge_image, catalogue, name, request->entry);
    if (other >= 0) {
        const EditResult taken = {EDIT_NAME_TAKEN, other, 0};
        message_box(dialog, edit_refusal_text(taken, cartridge_image, catalogue, text), nullptr,
                    MB_ICONERROR | MB_TASKMODAL);
        return;
    }
    std::memcpy(request->name, name, SPECTRUM_NAME_LENGTH);
    EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK rename_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_INITDIALOG:
        return initialise(dialog, reinterpret_cast<RenameRequest*>(lparam));
    case WM_COMMAND:
        if (LOWORD(wparam) == IDOK) {
            accept(dialog);
            return TRUE;
        }
        if (LOWORD(wparam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

}  // namespace

bool ask_entry_name(int entry, uint8_t (&name)[SPECTRUM_NAME_LENGTH])
{
    RenameRequest request = {entry, name};
    return DialogBoxParamA(main_window.instance, MAKEINTRESOURCEA(IDD_RENAME), main_window.main_dialog,
                           rename_dialog_proc, reinterpret_cast<LPARAM>(&request)) == IDOK;
}
