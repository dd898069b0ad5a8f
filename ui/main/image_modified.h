// image_modified with what follows it on screen: the path label's colour and "Save...".
#pragma once

// image_modified, the path label's colour and "Save..." change together.
void set_image_modified(bool modified);
