// The catalogue list (control 1005): columns, rows, sorting and selection.
// Row texts and the sort order come from catalogue_list_model.h.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "ui/main/catalogue_list_model.h"

// Sets the list's version and full-row selection, then creates the four
// columns E, T, Name and Size; `dc` has the dialog's font selected.
void create_catalogue_columns(HWND list, HDC dc);
// One row per catalogue file, row i with item parameter i; the list is empty before.
void fill_catalogue_list();
BOOL on_column_click(int column);
int CALLBACK compare_catalogue_items(LPARAM a, LPARAM b, LPARAM sort_param);
BOOL on_item_changed(const NMLISTVIEW* notification);
