// The rules every add_entries call keeps, checked from the bytes before and
// after it: a refusal has its reason and writes nothing, and a done add puts
// each entry's records on usable sectors in the order add_file.h gives,
// leaving every other sector as it was. For the fuzz targets.
#pragma once
#include "image/add_file.h"
#include "image/catalogue.h"

// The catalogue entries an add with `replace` deletes: those named like an entry of the call.
void mark_replaced_entries(const CartridgeImage& image, const Catalogue& catalogue, const NewEntry* entries, int count,
                           bool (&replaced)[CARTRIDGE_MAX_SECTORS]);

// `before` and its catalogue as add_entries got them, `after` as it left
// the image; aborts on a broken rule.
void check_add(const CartridgeImage& before, const Catalogue& before_catalogue, const CartridgeImage& after,
               const NewEntry* entries, int count, AddOptions options, const AddResult& result);
