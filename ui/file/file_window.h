// The File window (dialog 4000): a file of the cartridge as people read it, a listing or
// text in the Spectrum's characters, a screen as a picture. Win32 glue; the drawing
// rules and the layout are in file_window_model.h.
#pragma once
#include "ui/file/file_window_model.h"
#include "ui/win32/owner_window.h"
#include "view/file_view.h"

// The File window's view, its cells and rows, and its layout; empty while it is closed.
extern FileWindowState file_window_state;

// Opens the File window, modal and owned by `owner`, on `view`; its save dialogs suggest
// `name` (UTF-8, without an extension) when it is not empty. Does nothing when one is
// open already or the Spectrum font cannot be loaded.
void open_file_window(const OwnerWindow& owner, const FileView& view, const char* name);
