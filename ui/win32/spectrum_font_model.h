// The Spectrum font's size on a screen, for every window that draws in it. Platform-free.
#pragma once

// Height in pixels of the Spectrum font: 13.5 pixels at 96 dots per inch, scaled and truncated.
constexpr int spectrum_font_height(int dpi_y) { return (13 * dpi_y + dpi_y / 2) / 96; }
