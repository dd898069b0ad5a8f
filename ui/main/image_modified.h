// image_modified with what follows it on screen: the title, the path label's
// colour and "Save...".
#pragma once

// image_modified, the title, the path label's colour and "Save..." change together.
void set_image_modified(bool modified);
// After a change to the image: set_image_modified(true) when the flag is not set yet, so
// that only a change of the flag repaints the path label and touches "Save...".
void mark_image_modified();
// The title for image_path and image_modified, after either changed.
void show_window_title();
// "Save..." enabled while there is anything to save: a loaded file (kept so that a copy
// can be saved under a new name) or unsaved changes.
void show_save_state();
