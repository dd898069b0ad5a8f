// Renaming and deleting the selected catalogue entry, from the list's menu: the image
// changes in memory and is marked modified, as an edit in the Data window; the list and
// the map are rebuilt (entries_changed).
#pragma once

void rename_selected_entry();
// Asks first: "Delete NAME from the cartridge?"
void delete_selected_entry();
// A write-protected cartridge refuses a change before anything is asked, as a drive
// would: true after the box that says so.
bool refused_as_protected();
