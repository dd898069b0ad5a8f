// image_modified with what follows it on screen: the title, the path label's
// colour and "Save...".
#pragma once

// image_modified, the title, the path label's colour and "Save..." change together.
void set_image_modified(bool modified);
// The title for image_path and image_modified, after either changed.
void show_window_title();
