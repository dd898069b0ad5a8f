// image_modified with what follows it on screen: the title, the path label's
// colour and "Save...".
#pragma once

// image_modified, the title, the path label's colour and "Save..." change together.
void set_image_modified(bool modified);
// After a change to the image: the change recorded for undo, and the flag set from the
// history (a change is modified, unless it brought the saved bytes back by undo).
void mark_image_modified();
// After the image was written to its file: the present state is the saved one.
void mark_image_saved();
// After undo or redo moved the image: the flag follows whether it is the saved state.
void show_history_state();
// The title for image_path and image_modified, after either changed.
void show_window_title();
// "Save..." enabled while there is anything to save: a loaded file (kept so that a copy
// can be saved under a new name) or unsaved changes.
void show_save_state();
