// Hex dump rows.
#include "view/hex_dump.h"
#include <utility>
#include "text/number_text.h"

namespace {

constexpr uint8_t FIRST_SHOWN = 32;
constexpr uint8_t LAST_SHOWN = 127;

void put_address(SpectrumText& line, uint32_t address, int digits)
{
    for (int d = digits - 1; d >= 0; --d)
        line += hex_digit(address >> (4 * d));
}

}  // namespace

SpectrumText dump_characters(const uint8_t* bytes, int count)
{
    SpectrumText text;
    for (int i = 0; i < count; ++i)
        text += bytes[i] >= FIRST_SHOWN && bytes[i] <= LAST_SHOWN ? char(bytes[i]) : '.';
    return text;
}

std::vector<SpectrumText> hex_dump(const uint8_t* bytes, int count, uint32_t address)
{
    std::vector<SpectrumText> lines;
    const uint32_t last_row = address + uint32_t(count > 0 ? (count - 1) / HEX_DUMP_ROW * HEX_DUMP_ROW : 0);
    const int digits = last_row > 0xFFFF ? 5 : 4;
    // Each row's room taken once: a 130 KB file has 8,000 rows.
    lines.reserve(size_t((count + HEX_DUMP_ROW - 1) / HEX_DUMP_ROW));
    for (int start = 0; start < count; start += HEX_DUMP_ROW) {
        const int row = count - start < HEX_DUMP_ROW ? count - start : HEX_DUMP_ROW;
        SpectrumText line;
        line.reserve(size_t(digits + 1 + 3 * HEX_DUMP_ROW + 2 + HEX_DUMP_ROW));
        put_address(line, address + uint32_t(start), digits);
        line += ' ';
        for (int i = 0; i < HEX_DUMP_ROW; ++i) {
            char hex[2] = {' ', ' '};
            if (i < row)
                write_hex_byte(hex, bytes[start + i]);
            line += ' ';
            line.append(hex, 2);
        }
        line += "  ";
        line += dump_characters(bytes + start, row);
        lines.push_back(std::move(line));
    }
    return lines;
}
