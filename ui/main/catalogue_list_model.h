// The catalogue list without windows: the texts of a row, the sort order of a
// heading click and the comparison of two rows. Platform-free.
#pragma once
#include <cstdint>
#include "image/cartridge_image.h"
#include "image/catalogue.h"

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

// "*" for a damaged file, " " (one space, not empty) otherwise.
char damage_mark(const CartridgeImage& image, const Catalogue& catalogue, int file);
// 'F' for a file, 'S' for a stream.
char kind_letter(const CartridgeImage& image, const Catalogue& catalogue, int file);

// The sort_param of a click on `column`: ascending (2 x column), or descending
// (2 x column + 1) when the column was last sorted ascending. Updates last_sort_column.
int column_sort_param(int column, int& last_sort_column);
// Negative when file a comes first. Names compare as raw Spectrum codes,
// sizes as numbers; "E" and "T" restore catalogue order in either direction.
int compare_catalogue_entries(const CartridgeImage& image, const Catalogue& catalogue, int a, int b,
                              int sort_param);
