// Tapes (TAP and TZX images) dropped on the window or opened: read, shown in the
// "Add from tape" dialog, and on OK every file of every tape added to the open
// cartridge in one change, or to a new untitled cartridge when none is open.
#pragma once

// `paths` in UTF-8. Before a new cartridge replaces an image with unsaved changes, the
// question about them is asked.
void add_dropped_tapes(const char* const* paths, int count);
// A tape chosen in "Open...", which has asked that question already.
void add_opened_tape(const char* path);
