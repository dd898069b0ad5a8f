// Cartridge images for tests that change them: the sample and real
// cartridges loaded from their files, and where two images differ.
#pragma once
#include <string>
#include <vector>
#include "image/cartridge_image.h"

// Every .mdr of samples/ and of ../shared/cartridges/, sorted by path; the
// latter left out when ../shared is not there (skipped_without_shared).
std::vector<std::string> cartridge_paths();

// Loads an MDR file into `image` after the size test; false when it cannot.
bool load_image(const std::string& path, CartridgeImage& image);

// Empty when `after` holds the same sector count and the same bytes as
// `before` outside the sectors listed in `changed`, write_protect included;
// else the first difference, such as "byte 20 of sector 7".
std::string difference_outside(const CartridgeImage& before, const CartridgeImage& after,
                               const std::vector<int>& changed = {});
