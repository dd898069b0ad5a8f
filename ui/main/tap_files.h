// TAP images dropped on the window: every file of every image added to the open
// cartridge in one change, or a box saying why not and nothing changed.
#pragma once

// `paths` are ANSI, as the drop gives them.
void add_tap_files(const char* const* paths, int count);
