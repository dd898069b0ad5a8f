// A click on "Write protected" (command 1020): the image's write_protect byte toggled.
#pragma once

// write_protect 0 becomes 1, anything else 0; the image is then modified.
void toggle_write_protect();
