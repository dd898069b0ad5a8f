// "Save file...", "Save file payload..." and "Save file to TAP...": one
// catalogue file written out through the save dialog and the safe writer.
#pragma once
#include "export/file_export.h"
#include "export/tap_export.h"

// Its constant bytes are written once at start-up; each TAP export fills the rest.
extern TapPrefix tap_prefix;

void export_file_data(int file, ExportMode mode);
void export_tap(int file);
