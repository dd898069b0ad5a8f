// The "Add from tape" dialog's procedure: the model's rows and lines shown, planned
// again when a checkbox changes, OK enabled while nothing refuses.
#include "ui/main/tape_add_dialog.h"
#include <windows.h>
#include <commctrl.h>
#include <string>
#include "io/wide_text.h"
#include "resources/resource_ids.h"
#include "ui/main/program_state.h"

namespace {

struct TapeAddRequest {
    const std::vector<TapeSource>* tapes;
    const CartridgeImage* image;
    const Catalogue* catalogue;
    std::unique_ptr<TapeAddition> addition;  // as last shown
};

// Column widths in dialog units, so that they grow with the font; "Kind" takes the rest.
constexpr int NAME_COLUMN_UNITS = 62;
constexpr int SIZE_COLUMN_UNITS = 36;

int dialog_units_wide(HWND dialog, int units)
{
    RECT r = {0, 0, units, 0};
    MapDialogRect(dialog, &r);
    return r.right;
}

void insert_column(HWND list, int index, int format, int width, const wchar_t* heading)
{
    LVCOLUMNW column = {};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    column.fmt = format;
    column.cx = width;
    column.pszText = const_cast<wchar_t*>(heading);
    SendMessageW(list, LVM_INSERTCOLUMNW, WPARAM(index), LPARAM(&column));
}

void create_columns(HWND dialog, HWND list)
{
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
    RECT client;
    GetClientRect(list, &client);
    const int name = dialog_units_wide(dialog, NAME_COLUMN_UNITS);
    const int size = dialog_units_wide(dialog, SIZE_COLUMN_UNITS);
    insert_column(list, 0, LVCFMT_LEFT, name, L"Name");
    insert_column(list, 1, LVCFMT_LEFT, client.right - name - size - GetSystemMetrics(SM_CXVSCROLL), L"Kind");
    insert_column(list, 2, LVCFMT_RIGHT, size, L"Size");
}

void set_cell(HWND list, int row, int column, const std::string& text)
{
    std::wstring wide = wide_text(text.c_str());
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = const_cast<wchar_t*>(wide.c_str());
    SendMessageW(list, LVM_SETITEMTEXTW, WPARAM(row), LPARAM(&item));
}

void show_rows(HWND list, const std::vector<TapeAddRow>& rows)
{
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    for (size_t i = 0; i < rows.size(); ++i) {
        LVITEMW item = {};
        item.mask = 0;
        item.iItem = int(i);
        SendMessageW(list, LVM_INSERTITEMW, 0, LPARAM(&item));
        set_cell(list, int(i), 0, rows[i].name);
        set_cell(list, int(i), 1, rows[i].kind);
        set_cell(list, int(i), 2, rows[i].size);
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
}

// An edit control breaks lines at "\r\n".
void show_lines(HWND edit, const std::string& text)
{
    std::string lines;
    for (char c : text) {
        if (c == '\n')
            lines += '\r';
        lines += c;
    }
    SetWindowTextW(edit, wide_text(lines.c_str()).c_str());
}

bool checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// The addition for the checkboxes as they are now, and everything the dialog shows of it.
void show_addition(HWND dialog, TapeAddRequest& request)
{
    const bool convert = checked(dialog, IDC_TAPE_CONVERT);
    request.addition = plan_tape_addition(*request.tapes, *request.image, *request.catalogue,
                                          {convert, checked(dialog, IDC_TAPE_BOOT)});
    const TapeAddition& a = *request.addition;
    show_rows(GetDlgItem(dialog, IDC_TAPE_FILES), a.rows);
    show_lines(GetDlgItem(dialog, IDC_TAPE_PASSED_OVER), a.passed_over);
    show_lines(GetDlgItem(dialog, IDC_TAPE_MESSAGES), a.messages);
    EnableWindow(GetDlgItem(dialog, IDC_TAPE_BOOT), convert);
    EnableWindow(GetDlgItem(dialog, IDOK), !a.refused);
}

TapeAddRequest& request_of(HWND dialog)
{
    return *reinterpret_cast<TapeAddRequest*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

INT_PTR CALLBACK tape_add_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lparam);
        create_columns(dialog, GetDlgItem(dialog, IDC_TAPE_FILES));
        show_addition(dialog, *reinterpret_cast<TapeAddRequest*>(lparam));
        return TRUE;  // the keyboard starts on the list of files
    case WM_COMMAND:
        switch (LOWORD(wparam)) {
        case IDC_TAPE_CONVERT:
        case IDC_TAPE_BOOT:
            if (HIWORD(wparam) == BN_CLICKED)
                show_addition(dialog, request_of(dialog));
            return TRUE;
        case IDOK:
            // A refused addition is never taken, whatever sends IDOK.
            if (!request_of(dialog).addition->refused)
                EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

}  // namespace

std::unique_ptr<TapeAddition> ask_tape_addition(const std::vector<TapeSource>& tapes, const CartridgeImage& image,
                                                const Catalogue& catalogue)
{
    TapeAddRequest request = {&tapes, &image, &catalogue, nullptr};
    if (DialogBoxParamW(main_window.instance, MAKEINTRESOURCEW(IDD_TAPE_ADD), main_window.main_dialog,
                        tape_add_dialog_proc, reinterpret_cast<LPARAM>(&request)) != IDOK)
        return nullptr;
    return std::move(request.addition);
}
