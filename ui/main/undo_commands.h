// Ctrl+Z and Ctrl+Y in the main window: the cartridge a change back or forward, and
// everything that shows it built afresh.
#pragma once

void undo_command();
void redo_command();
