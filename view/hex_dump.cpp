// Hex dump rows.
#include "view/hex_dump.h"
#include <utility>
#include "text/number_text.h"

namespace {

constexpr uint32_t SPECTRUM_ADDRESS_MASK = 0xFFFF;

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
        text += spectrum_code_kind(bytes[i]) == CODE_CHARACTER ? char(bytes[i]) : '.';
    return text;
}

uint32_t dump_address(uint32_t start, int offset, DumpColumn column)
{
    const uint32_t address = start + uint32_t(offset);
    return column == DUMP_ADDRESSES ? address & SPECTRUM_ADDRESS_MASK : address;
}

std::vector<SpectrumText> hex_dump(const uint8_t* bytes, int count, uint32_t start, DumpColumn column)
{
    std::vector<SpectrumText> lines;
    const uint32_t last_row = dump_address(start, count > 0 ? (count - 1) / HEX_DUMP_ROW * HEX_DUMP_ROW : 0, column);
    const int digits = column == DUMP_OFFSETS && last_row > SPECTRUM_ADDRESS_MASK ? 5 : 4;
    // Each row's room taken once: a 130 KB file has 8,000 rows.
    lines.reserve(size_t((count + HEX_DUMP_ROW - 1) / HEX_DUMP_ROW));
    for (int offset = 0; offset < count; offset += HEX_DUMP_ROW) {
        const int row = count - offset < HEX_DUMP_ROW ? count - offset : HEX_DUMP_ROW;
        SpectrumText line;
        line.reserve(size_t(digits + 1 + 3 * HEX_DUMP_ROW + 2 + HEX_DUMP_ROW));
        put_address(line, dump_address(start, offset, column), digits);
        line += ' ';
        for (int i = 0; i < HEX_DUMP_ROW; ++i) {
            char hex[2] = {' ', ' '};
            if (i < row)
                write_hex_byte(hex, bytes[offset + i]);
            line += ' ';
            line.append(hex, 2);
        }
        line += "  ";
        line += dump_characters(bytes + offset, row);
        lines.push_back(std::move(line));
    }
    return lines;
}
