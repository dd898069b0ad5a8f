// The catalogue list without windows: the texts of a row, the sort order of a
// heading click and the comparison of two rows. Platform-free; the marks and
// orders themselves are the core's (image/catalogue_entry.h).
#pragma once
#include <cstdint>
#include "image/cartridge_image.h"
#include "image/catalogue.h"
#include "image/catalogue_entry.h"

// Column indices once the placeholder column is gone.
constexpr int COLUMN_E = 0;
constexpr int COLUMN_T = 1;
constexpr int COLUMN_NAME = 2;
constexpr int COLUMN_SIZE = 3;

// The one buffer for the texts of columns E, T and Size: text is written
// backwards from its fixed terminator, so the result starts inside it.
struct ListText {
    char text[12];  // the largest size, 130048, needs 6 digits
};
const char* list_char_text(ListText& buffer, char c);
const char* list_number_text(ListText& buffer, uint32_t value);

// The sort_param of a click on `column`: ascending (2 x column), or descending
// (2 x column + 1) when the column was last sorted ascending. Updates last_sort_column.
int column_sort_param(int column, int& last_sort_column);
// Negative when row a comes first: compare_catalogue_entries for the column
// and direction of `sort_param`; "E" and "T" restore catalogue order in either direction.
int compare_list_rows(const CartridgeImage& image, const Catalogue& catalogue, int a, int b, int sort_param);
