// "Save file...", "Save file payload..." and "Save file to TAP...": one
// catalogue file written out through the save dialog and the safe writer.
#pragma once
#include "export/file_export.h"

void export_file_data(int entry, ExportForm form);
void export_tap(int entry);
