// File names for exported entries that Windows and Linux both accept, made
// from a name's display text and unique in their folder. Platform-free.
#pragma once
#include "image/cartridge_image.h"
#include "text/spectrum_name.h"

// The text, a '_' after a device name, and " (254)".
constexpr int OUTPUT_NAME_MAX = NAME_TEXT_MAX + 1 + 6;
constexpr int OUTPUT_NAME_BUFFER = OUTPUT_NAME_MAX + 1;
constexpr int OUTPUT_NAME_UTF8_BUFFER = 3 * OUTPUT_NAME_MAX + 1;

// A save dialog's suggestion: the safe name in UTF-8 and an extension such as ".tap".
constexpr int SUGGESTED_NAME_BUFFER = OUTPUT_NAME_UTF8_BUFFER + 8;

// The names given so far in one folder, as display text.
struct OutputNames {
    char names[CARTRIDGE_MAX_SECTORS][OUTPUT_NAME_BUFFER];
    uint32_t folded_hashes[CARTRIDGE_MAX_SECTORS];  // of each name regardless of case, for a quick "not the same"
    int count;  // 0..254
};

// `display_text` as a file name: control characters and <>:"/\|?* become '_',
// trailing dots and spaces go, a Windows device name (CON, NUL, COM1, LPT1...,
// also before an extension) gets a '_' after it, and an empty result is "unnamed".
const char* safe_file_name(const char* display_text, char (&safe)[OUTPUT_NAME_BUFFER]);

// The safe name of `display_text`, with " (2)", " (3)"... when a name given
// before in `names` equals it regardless of case (the same names on both
// systems); records it and returns it, as display text. At most 254 per folder.
const char* unique_output_name(OutputNames& names, const char* display_text);

// The file name a save dialog suggests for an entry called `name` (10 bytes), as the
// command line names its export: the safe name of its display text, in UTF-8, with
// `extension` ("" for none, at most 7 bytes) after it.
const char* suggested_file_name(const uint8_t* name, const char* extension, char (&utf8)[SUGGESTED_NAME_BUFFER]);
