// A tape's files as a conversion takes them: a blank header's name left for the
// conversion to give, and the files before the first block no header describes
// kept, that block and every later one named as loose; and the names a
// cartridge already has, which the tape's files avoid. Platform-free.
#pragma once
#include <vector>
#include "image/cartridge_image.h"
#include "image/catalogue.h"
#include "tape/loader_convert.h"
#include "tape/tape_reader.h"

// What read_tape_files takes for a conversion: a header whose name is all spaces
// passes with that name, which the conversion replaces.
HeaderlessAs blank_names_kept();

// After read_tape_files with blank_names_kept(), whose pairing gave `read`: a
// tape whose pairing stopped at a block no header describes (one without a
// header, or a custom loader's block of its own flag, whose checksum is its own
// too) keeps in `files` the files paired before that block, and `loose` gets
// its number and every later block's, which the conversion names in its
// refusal. True when the tape is ready for convert_loaders (read whole, or up
// to its loose blocks); false for any other refusal, which stands.
bool files_to_convert(const TapeReading& reading, const TapReadResult& read, TapFiles& files,
                      std::vector<int>& loose);

// The name of every entry of the cartridge, in catalogue order.
std::vector<SpectrumName> names_on_cartridge(const CartridgeImage& image, const Catalogue& catalogue);
