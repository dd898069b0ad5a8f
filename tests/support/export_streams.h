// The whole byte streams of a file's exports, joined from the export blocks,
// for tests that compare what was written.
#pragma once
#include <cstdint>
#include <vector>
#include "export/file_export.h"

std::vector<uint8_t> export_stream(const CartridgeImage& image, const Catalogue& catalogue, int file, ExportForm form);
// Prefix, payload and checksum, as the TAP export writes them.
std::vector<uint8_t> tap_stream(const CartridgeImage& image, const Catalogue& catalogue, int file);
