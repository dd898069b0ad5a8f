// The chain pass as it was before the indexed searches: every search walks
// the ring. Kept as the reference that the product's chain pass must match on
// every image; the comparison of two catalogues, field by field.
#pragma once
#include <string>
#include "image/catalogue.h"

// build_catalogue_tables with the ring-walking chain pass. Classification
// (passes 1 and 2) is the product's own, classify_catalogue_sectors.
bool build_catalogue_tables_reference(const CartridgeImage& image, Catalogue& catalogue);

// Empty when the two builds agree on every field in use, else the first
// difference, such as "sector_owner[12]: 3 against 4".
std::string catalogue_difference(const CartridgeImage& image, const Catalogue& built, const Catalogue& reference);
