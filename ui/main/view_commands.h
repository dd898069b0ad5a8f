// The main window's commands that open the other windows: the Data window on the selected
// sector and the File window on a view; what they hand back is applied here.
#pragma once
#include "ui/win32/owner_window.h"
#include "view/file_view.h"

// The main dialog as the owner of the windows and boxes it opens.
OwnerWindow main_window_owner();
// Command 1011 "View sector"; selection.selected_sector must be a sector index. OK in the
// Data window writes its edited copy over the sector and rebuilds the catalogue.
void view_sector();
// Opens the File window on the view of the selected catalogue entry ("View file...", a
// double click or Enter on its row); does nothing when no entry is selected.
void view_selected_file();
// Opens the File window, owned by the main window and modal, on `view`; its save
// dialogs suggest `name` (UTF-8, without an extension) when it is not empty.
void show_file_window(const FileView& view, const char* name = "");
