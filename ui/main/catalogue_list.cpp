// The catalogue list view: its columns, one row per catalogue file, sorting by
// a heading click, and the Selection it writes when a row is (de)selected.
#include "ui/main/catalogue_list.h"
#include <cstring>
#include "ui/main/program_state.h"
#include "ui/main/selection.h"

namespace {

int text_width(HDC dc, const char* text)
{
    SIZE size = {};
    GetTextExtentPoint32A(dc, text, int(std::strlen(text)), &size);
    return size.cx;
}

void insert_column(HWND list, int index, UINT mask, int alignment, int width, const char* heading)
{
    LVCOLUMNA column = {};
    column.mask = mask;
    column.fmt = alignment;
    column.cx = width;
    column.pszText = const_cast<char*>(heading);
    SendMessageA(list, LVM_INSERTCOLUMNA, WPARAM(index), LPARAM(&column));
}

void set_item_text(HWND list, int row, int column, const char* text)
{
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = const_cast<char*>(text);
    SendMessageA(list, LVM_SETITEMTEXTA, WPARAM(row), LPARAM(&item));
}

}  // namespace

void create_catalogue_columns(HWND list, HDC dc)
{
    SendMessageA(list, CCM_SETVERSION, 5, 0);
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
    RECT client = {};
    GetClientRect(list, &client);
    int scroll_bar = GetSystemMetrics(SM_CXVSCROLL);
    int e = text_width(dc, "00E");
    int t = text_width(dc, "00T");
    int size = text_width(dc, "00000000");
    const UINT mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    // Column 0 of a list view is always left-aligned; inserting a placeholder
    // first and deleting it leaves "E" right-aligned at index 0.
    insert_column(list, 0, LVCF_FMT, LVCFMT_RIGHT, 0, nullptr);
    insert_column(list, 1, mask, LVCFMT_RIGHT, e, "E");
    insert_column(list, 2, mask, LVCFMT_RIGHT, t, "T");
    insert_column(list, 3, mask, LVCFMT_LEFT, client.right - scroll_bar - e - t - size, "Name");
    insert_column(list, 4, mask, LVCFMT_RIGHT, size, "Size");
    SendMessageA(list, LVM_DELETECOLUMN, 0, 0);
}

void fill_catalogue_list()
{
    HWND list = main_window.catalogue_list;
    ListText buffer;
    for (int i = 0; i < catalogue.file_count; ++i) {
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = i;
        item.pszText = const_cast<char*>(list_char_text(buffer, damage_mark(cartridge_image, catalogue, i)));
        item.lParam = i;
        SendMessageA(list, LVM_INSERTITEMA, 0, LPARAM(&item));
        set_item_text(list, i, COLUMN_T, list_char_text(buffer, kind_letter(cartridge_image, catalogue, i)));
        set_item_text(list, i, COLUMN_NAME, format_spectrum_name(entry_name(cartridge_image, catalogue, i), name_text));
        set_item_text(list, i, COLUMN_SIZE, list_number_text(buffer, uint32_t(catalogue.entries[i].file_size)));
    }
}

BOOL on_column_click(int column)
{
    int sort_param = column_sort_param(column, last_sort_column);
    SendMessageA(main_window.catalogue_list, LVM_SORTITEMS, WPARAM(sort_param), LPARAM(compare_catalogue_items));
    return TRUE;
}

int CALLBACK compare_catalogue_items(LPARAM a, LPARAM b, LPARAM sort_param)
{
    return compare_list_rows(cartridge_image, catalogue, int(a), int(b), int(sort_param));
}

BOOL on_item_changed(const NMLISTVIEW* notification)
{
    if (!list_notifications_enabled || notification->uChanged != LVIF_STATE)
        return TRUE;
    if (notification->uNewState & LVIS_SELECTED)
        select_listed_file(int(notification->lParam));
    else if (notification->uOldState & LVIS_SELECTED)
        select_listed_file(-1);
    return TRUE;
}
