// A cartridge read from its file, into the state's image and catalogued, and
// the line that says why a file could not be.
#pragma once
#include "cli/cli_state.h"

constexpr int INPUT_ERROR_BUFFER = 320;

// Reads `path` into `image`. On failure writes "<path>: <reason>" on
// stderr, leaves the reason in `error` and returns false.
bool read_image(const char* path, CartridgeImage& image, char (&error)[INPUT_ERROR_BUFFER]);
// A dump to merge, cut short or not (read_dump_file), with its `size`; the
// same failures and lines as read_image.
bool read_dump(const char* path, CartridgeImage& image, DumpSize& size, char (&error)[INPUT_ERROR_BUFFER]);
// read_image into state.image, then state.catalogue built for it.
bool read_cartridge_for_command(CliState& state, const char* path, char (&error)[INPUT_ERROR_BUFFER]);

// True when some sector has a valid header.
inline bool cartridge_named(const Catalogue& catalogue) { return catalogue.name_sector >= 0; }
