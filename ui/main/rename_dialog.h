// The Rename dialog (resource 3000): a new name for a catalogue entry.
#pragma once
#include <cstdint>
#include "image/cartridge_image.h"

// Starts from catalogue entry `entry`'s name as the list shows it. The name is checked
// when the user presses OK: one the Spectrum cannot store, or another entry's, gets a box
// saying why, and the dialog stays with the typed text. True, with `name` the 10 bytes,
// when the user gave a name; false on Cancel.
bool ask_entry_name(int entry, uint8_t (&name)[SPECTRUM_NAME_LENGTH]);
