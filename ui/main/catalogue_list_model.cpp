// Row texts and sort order of the catalogue list. Platform-free.
#include "ui/main/catalogue_list_model.h"
#include <cstring>
#include "text/number_text.h"

namespace {
constexpr int LIST_TEXT_END = sizeof(ListText::text) - 1;  // the fixed terminator
}

const char* list_char_text(ListText& buffer, char c)
{
    buffer.text[LIST_TEXT_END] = '\0';
    buffer.text[LIST_TEXT_END - 1] = c;
    return buffer.text + LIST_TEXT_END - 1;
}

const char* list_number_text(ListText& buffer, uint32_t value)
{
    // Right-aligned against the fixed terminator: the text starts where the digits do.
    char digits[DECIMAL_DIGITS_MAX];
    int n = write_decimal(digits, value);
    char* start = buffer.text + LIST_TEXT_END - n;
    std::memcpy(start, digits, size_t(n));
    buffer.text[LIST_TEXT_END] = '\0';
    return start;
}

int column_sort_param(int column, int& last_sort_column)
{
    bool again = column == last_sort_column;
    last_sort_column = again ? -1 : column;
    return 2 * column + (again ? 1 : 0);
}

int compare_list_rows(const CartridgeImage& image, const Catalogue& catalogue, int a, int b, int sort_param)
{
    bool descending = sort_param % 2 != 0;
    switch (sort_param / 2) {
    case COLUMN_NAME:
        return compare_catalogue_entries(image, catalogue, a, b, SORT_NAME, descending);
    case COLUMN_SIZE:
        return compare_catalogue_entries(image, catalogue, a, b, SORT_SIZE, descending);
    case COLUMN_E:
    case COLUMN_T:
        return compare_catalogue_entries(image, catalogue, a, b, SORT_CATALOGUE, false);
    default:
        return 0;
    }
}
