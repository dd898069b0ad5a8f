// Names typed for new entries and cartridges, read by the core's
// name_from_text, and its refusals in words.
#pragma once
#include <cstdint>
#include "image/cartridge_image.h"

// True with the 10-byte `name` of the UTF-8 `text`; else false after a line
// "<path>: name ..." on stderr saying why the Spectrum cannot hold it.
bool name_typed(const char* path, const char* text, uint8_t (&name)[SPECTRUM_NAME_LENGTH]);
