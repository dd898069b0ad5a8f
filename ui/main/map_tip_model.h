// What the tooltip over a map cell and over the list's E and T headings say. Platform-free.
#pragma once
#include <string>
#include "image/cartridge_image.h"
#include "image/catalogue.h"

// "Sector 12 (number 243): record 0 of file "demo"", "... : free", "... : bad, in no file",
// "... : bad, record 3 of stream "log"": the sector's position, the number its header
// gives (when the header is valid) and what it holds. Empty for a position past the end.
std::string map_cell_tip(const CartridgeImage& image, const Catalogue& catalogue, int sector);

constexpr char E_COLUMN_TIP[] = "E: * marks an entry that is damaged (a record missing or failing its checks)";
constexpr char T_COLUMN_TIP[] = "T: F a file (SAVE *), S a stream (OPEN # and PRINT #)";
