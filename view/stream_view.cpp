// Streams cut into lines at ENTER, each line spelled as PRINT sends it.
#include "view/stream_view.h"
#include "text/spectrum_code.h"
#include <algorithm>

std::vector<SpectrumText> stream_lines(const uint8_t* bytes, int count)
{
    std::vector<SpectrumText> lines;
    SpectrumText line;
    bool needs_space = false;  // ENTER leaves the ROM's flag as it was
    for (int i = 0; i < count; ++i) {
        uint8_t code = bytes[i];
        if (code == ENTER) {
            lines.push_back(line);
            line.clear();
            continue;
        }
        append_spectrum_code(line, code, needs_space);
        // A parameter byte of 13 is INK 13, not the end of a line.
        int parameters = std::min(control_parameter_count(code), count - i - 1);
        line.append(reinterpret_cast<const char*>(bytes + i + 1), size_t(parameters));
        i += parameters;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}
