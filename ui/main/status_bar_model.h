// The status bar's texts without windows: the cartridge's sectors in use, free and bad
// with its FORMAT marks, its entries and damaged entries, and the selected entry's
// sectors. The counts are the cartridge summary's. Platform-free.
#pragma once
#include <string>
#include "image/cartridge_summary.h"

// The bar's parts, left to right; the last takes whatever width the others leave.
enum StatusPart { STATUS_SECTORS, STATUS_ENTRIES, STATUS_SELECTED, STATUS_PART_COUNT };

struct StatusTexts {
    std::string parts[STATUS_PART_COUNT];
};

// "200 in use, 40 free, 13 bad", then ", 1 FORMAT mark" when FORMAT left any;
// "254 entries, 3 damaged"; and the selected entry's sectors (their positions in
// record order): "entry 3: sectors 5, 6, 9", "entry 1: sector 0". Every part is empty
// while no cartridge with sectors is open, the last one while no entry is selected.
StatusTexts status_texts(const CartridgeImage& image, const Catalogue& catalogue, int selected_file);
// The last part alone, for a change of the selection.
std::string selected_entry_text(const Catalogue& catalogue, int selected_file);
