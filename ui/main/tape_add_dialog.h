// The "Add from tape" dialog (resource 5000): what the dropped or opened tapes add,
// as they stand or with their loaders rewritten, before anything changes.
#pragma once
#include <memory>
#include <vector>
#include "ui/main/tape_add_model.h"

// Shows what `tapes` add to `image` (whose catalogue is `catalogue`), again after every
// click on a checkbox. OK, enabled while nothing refuses, gives the addition last
// shown; Cancel gives null.
std::unique_ptr<TapeAddition> ask_tape_addition(const std::vector<TapeSource>& tapes, const CartridgeImage& image,
                                                const Catalogue& catalogue);
