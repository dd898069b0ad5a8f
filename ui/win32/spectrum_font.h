// The Spectrum font (cse.fon beside the program) that the Data window's grid and the File
// window draw in, loaded once on first use, and the size of its one character cell.
#pragma once
#include <windows.h>
#include "ui/win32/owner_window.h"

// Every cell of the fixed-pitch font, in pixels.
struct SpectrumCell {
    int char_width;  // > 0 once the font is loaded
    int row_height;  // > 0 once the font is loaded
};

// Null until the first successful load of cse.fon; then kept.
extern HFONT spectrum_font;
// Measured when spectrum_font is created; zero before.
extern SpectrumCell spectrum_cell;

// Loads cse.fon and creates spectrum_font, at the owner's resolution, unless that was
// done; false when the font cannot be loaded, after the box "Unable to load font
// cse.fon!" owned by the owner's window (the next use tries again).
bool ensure_spectrum_font(const OwnerWindow& owner);
// Deletes the font and forgets the cell, as at process start.
void release_spectrum_font();
