// Tapes (TAP and TZX images) dropped on the window: every file of every tape
// added to the open cartridge in one change, or a box saying why not and
// nothing changed; a box naming the blocks passed over when a tape had any.
#pragma once

// `paths` in UTF-8.
void add_dropped_tapes(const char* const* paths, int count);
