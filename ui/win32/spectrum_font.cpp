// Loading the Spectrum font from beside the executable and measuring its cell.
#include "ui/win32/spectrum_font.h"
#include <cstring>
#include "text/file_path.h"
#include "ui/win32/message_boxes.h"
#include "ui/win32/spectrum_font_model.h"

HFONT spectrum_font;
SpectrumCell spectrum_cell;

namespace {

constexpr wchar_t FONT_FILE[] = L"cse.fon";
constexpr char FONT_FACE[] = "Vavuved Ivizuz";
constexpr char FONT_MISSING[] = "Unable to load font cse.fon!";

// A bare file name given to AddFontResourceExA is looked up in the current folder and the
// system fonts folder, never beside the program: a Loopcart started from another folder
// would not find its own font, and a stray cse.fon in the current folder would be taken.
// The font is therefore named by its full path in the executable's folder, in wide
// characters: the ANSI calls give "?" for a folder named outside the ANSI code page.
bool font_path(wchar_t (&path)[MAX_PATH])
{
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)  // MAX_PATH: the path was cut short
        return false;
    size_t folder_length = folder_part_length(path, length);
    if (folder_length + sizeof FONT_FILE / sizeof FONT_FILE[0] > MAX_PATH)
        return false;
    std::memcpy(path + folder_length, FONT_FILE, sizeof FONT_FILE);
    return true;
}

// Registers the font file found beside the executable, creates spectrum_font and
// measures its cell; on failure shows "Unable to load font cse.fon!" and leaves the font
// null, so that the next use tries again.
bool load_font(const OwnerWindow& owner)
{
    wchar_t path[MAX_PATH];
    if (!font_path(path) || AddFontResourceExW(path, FR_PRIVATE, nullptr) == 0) {
        message_box(owner.window, FONT_MISSING, nullptr, MB_TASKMODAL | MB_ICONERROR);
        return false;
    }
    spectrum_font = CreateFontA(spectrum_font_height(owner.screen_dpi_y), 0, 0, 0, 0, FALSE, FALSE, FALSE,
                                ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH,
                                FONT_FACE);
    HDC dc = GetDC(owner.window);
    HGDIOBJ old_font = SelectObject(dc, spectrum_font);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old_font);
    ReleaseDC(owner.window, dc);
    spectrum_cell = {metrics.tmAveCharWidth, metrics.tmHeight};
    return true;
}

}  // namespace

bool ensure_spectrum_font(const OwnerWindow& owner)
{
    return spectrum_font || load_font(owner);
}

void release_spectrum_font()
{
    if (spectrum_font)
        DeleteObject(spectrum_font);
    spectrum_font = nullptr;
    spectrum_cell = {};
}
