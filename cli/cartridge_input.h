// The one cartridge the command line works on at a time, read from its file
// and catalogued, and the line that says why a file could not be.
#pragma once
#include "image/cartridge_image.h"
#include "image/catalogue.h"

extern CartridgeImage cartridge_image;
extern Catalogue catalogue;

constexpr int INPUT_ERROR_BUFFER = 320;

// Reads `path` into `image`. On failure writes "<path>: <reason>" on
// stderr, leaves the reason in `error` and returns false.
bool read_cartridge(const char* path, CartridgeImage& image, char (&error)[INPUT_ERROR_BUFFER]);
// read_cartridge into cartridge_image, then the catalogue built.
bool load_cartridge(const char* path, char (&error)[INPUT_ERROR_BUFFER]);

// True when some sector has a valid header.
inline bool cartridge_named() { return catalogue.name_sector >= 0; }
