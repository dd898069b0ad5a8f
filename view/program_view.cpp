// BASIC lines read as LIST reads them: number, length, then codes up to the
// ENTER, each number's hidden 5-byte form skipped; a line never read past
// its length nor the program past its end.
#include "view/program_view.h"
#include "text/spectrum_code.h"
#include <algorithm>
#include <cstdio>
#include "view/spectrum_number.h"

namespace {

constexpr int LINE_HEADER_SIZE = 4;   // number (high byte first), length (low byte first)
constexpr uint8_t LAST_LINE_HIGH = 0x3F;  // LIST stops at a line number of 16384 or more

// The codes of one line's body as LIST prints them, up to its ENTER.
SpectrumText line_text(const uint8_t* body, int length)
{
    SpectrumText text;
    bool needs_space = true;  // after the line number, a keyword takes its space
    for (int i = 0; i < length;) {
        uint8_t code = body[i];
        if (code == ENTER)
            break;
        if (code == NUMBER_MARK) {  // the hidden form, never past the line's end
            i += 1 + std::min(SPECTRUM_NUMBER_SIZE, length - i - 1);
            continue;
        }
        append_spectrum_code(text, code, needs_space);
        ++i;
        // Parameter bytes pass the same test: an ENTER among them ends the line.
        for (int p = control_parameter_count(code); p > 0 && i < length && body[i] != ENTER; --p)
            text += char(body[i++]);
    }
    return text;
}

}  // namespace

ProgramView view_program(const uint8_t* bytes, int count, int file_length, int program_length, int autostart)
{
    ProgramView program{{}, {}, autostart, ""};
    int end = std::min(program_length, count);
    int pos = 0;
    while (pos < end) {
        if (bytes[pos] > LAST_LINE_HIGH) {
            program.stop = "LIST stops at byte " + std::to_string(pos) + ": its line number " +
                           std::to_string(bytes[pos] << 8 | (pos + 1 < end ? bytes[pos + 1] : 0)) +
                           " is above 16383";
            break;
        }
        if (end - pos < LINE_HEADER_SIZE) {
            program.stop =
                "the program ends at byte " + std::to_string(end) + ", inside the number and length of a line";
            break;
        }
        int number = bytes[pos] << 8 | bytes[pos + 1];
        int length = bytes[pos + 2] | bytes[pos + 3] << 8;
        int body = pos + LINE_HEADER_SIZE;
        if (length > end - body) {
            program.lines.push_back({number, line_text(bytes + body, end - body)});
            program.stop = "line " + std::to_string(number) + " claims " + std::to_string(length) +
                           " bytes, but the program ends after " + std::to_string(end - body);
            break;
        }
        program.lines.push_back({number, line_text(bytes + body, length)});
        pos = body + length;
    }
    if (program.stop.empty() && program_length > count)
        program.stop = "the program ends after " + std::to_string(count) + " of its " + std::to_string(program_length) +
                       " bytes";
    if (program_length < count) {
        std::string variables_stop;
        program.variables = view_variables(bytes + program_length, count - program_length, variables_stop);
        if (program.stop.empty())
            program.stop = variables_stop;
    }
    if (program.stop.empty() && count < file_length)
        program.stop = "the file ends after " + std::to_string(count) + " of its " + std::to_string(file_length) +
                       " bytes";
    return program;
}

SpectrumText listing_line(const ProgramLine& line)
{
    char number[8];
    std::snprintf(number, sizeof number, "%5d", line.number);
    return number + line.text;
}

std::vector<SpectrumText> program_lines(const ProgramView& program)
{
    std::vector<SpectrumText> lines;
    for (const ProgramLine& line : program.lines)
        lines.push_back(listing_line(line));
    for (const Variable& v : program.variables) {
        switch (v.kind) {
        case VARIABLE_NUMBER:
            lines.push_back(v.name + "=" + v.value);
            break;
        case VARIABLE_STRING:
            lines.push_back(v.name + "=" + quoted_string(v.value));
            break;
        case VARIABLE_NUMBER_ARRAY:
        case VARIABLE_CHARACTER_ARRAY:
            for (const SpectrumText& line : array_lines(v.array))
                lines.push_back(line);
            break;
        case VARIABLE_FOR:
            lines.push_back("FOR " + v.name + "=" + v.value + " TO " + v.limit + " STEP " + v.step + ": NEXT to line " +
                            std::to_string(v.loop_line) + ":" + std::to_string(v.loop_statement));
            break;
        }
    }
    if (program.autostart >= 0)
        lines.push_back("Autostart: line " + std::to_string(program.autostart));
    return lines;
}
