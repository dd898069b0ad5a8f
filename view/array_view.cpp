// Arrays read from their dimensions: each value found by its place in the
// elements, the subscripts counted with the last one fastest, as DIM lays them out.
#include "view/array_view.h"
#include <algorithm>
#include "view/spectrum_number.h"

namespace {

constexpr uint64_t ROWS_MAX = 1 << 20;

// The subscripts of element `index` of the first `rank` dimensions, "(1,2)".
std::string subscripts(const std::vector<int>& dimensions, int rank, uint64_t index)
{
    std::vector<uint64_t> place(size_t(rank), 0);
    for (int d = rank - 1; d >= 0; --d) {
        place[size_t(d)] = index % uint64_t(dimensions[size_t(d)]);
        index /= uint64_t(dimensions[size_t(d)]);
    }
    std::string text = "(";
    for (int d = 0; d < rank; ++d)
        text += (d ? "," : "") + std::to_string(place[size_t(d)] + 1);
    return text + ")";
}

std::string plural(uint64_t n, const char* word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

}  // namespace

ArrayView view_array(const uint8_t* bytes, int count, const std::string& name, bool characters)
{
    ArrayView array{name, characters, {}, {}, ""};
    if (count < 1) {
        array.stop = "the array ends before its number of dimensions";
        return array;
    }
    int rank = bytes[0];
    int pos = 1;
    for (int d = 0; d < rank; ++d) {
        if (count - pos < 2) {
            array.stop = "the array ends inside its dimensions, after " + plural(uint64_t(d), "dimension") + " of " +
                         std::to_string(rank);
            return array;
        }
        array.dimensions.push_back(bytes[pos] | bytes[pos + 1] << 8);
        pos += 2;
    }
    if (rank == 0) {
        array.stop = "the array has no dimensions";
        return array;
    }
    // DIM refuses a dimension of 0, so only damaged bytes hold one.
    for (int d = 0; d < rank; ++d)
        if (array.dimensions[size_t(d)] == 0) {
            array.stop = "dimension " + std::to_string(d + 1) + " of the array is 0";
            return array;
        }
    int element_size = characters ? 1 : SPECTRUM_NUMBER_SIZE;
    int row_length = characters ? array.dimensions.back() : 1;
    // No more rows than could ever fit a cartridge, so many dimensions cannot overflow the count.
    uint64_t rows = 1;
    for (int d = 0; d < (characters ? rank - 1 : rank); ++d)
        rows = std::min(rows * uint64_t(array.dimensions[size_t(d)]), ROWS_MAX);
    uint64_t row_size = uint64_t(element_size) * uint64_t(row_length);
    uint64_t available = uint64_t(count - pos) / row_size;
    uint64_t shown = std::min(rows, available);
    for (uint64_t r = 0; r < shown; ++r) {
        const uint8_t* element = bytes + pos + r * row_size;
        array.values.push_back(characters ? spectrum_text_of(element, row_length) : spectrum_number_text(element));
    }
    if (shown < rows)
        array.stop = "the array ends after " + plural(shown, characters ? "row" : "value") + " of " +
                     std::to_string(rows);
    return array;
}

std::vector<SpectrumText> array_lines(const ArrayView& array)
{
    std::vector<SpectrumText> lines;
    std::string dim = "DIM " + array.name + "(";
    for (size_t d = 0; d < array.dimensions.size(); ++d)
        dim += (d ? "," : "") + std::to_string(array.dimensions[d]);
    lines.push_back(dim + ")");
    int rank = int(array.dimensions.size()) - (array.characters ? 1 : 0);
    for (size_t i = 0; i < array.values.size(); ++i) {
        std::string place = rank > 0 ? subscripts(array.dimensions, rank, i) : "";
        if (array.characters)
            lines.push_back(array.name + place + "=" + quoted_string(array.values[i]));
        else
            lines.push_back(array.name + place + "=" + array.values[i]);
    }
    return lines;
}
