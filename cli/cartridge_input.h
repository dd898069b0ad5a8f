// A cartridge read from its file, into the state's image and catalogued, and
// the line that says why a file could not be.
#pragma once
#include <string>
#include <vector>
#include "cli/cli_state.h"
#include "io/archive_reader.h"

constexpr int INPUT_ERROR_BUFFER = 320;

// Whether `path` names an archive (.zip, .gz) or a member of a zip
// ("games.zip/Games.mdr"): read in place, never written.
bool names_archive(const char* path);

// What a file named on the command line gives to read: itself, or a zip's
// members ("games.zip/Games.mdr") that are cartridges, and those refused
// unread (a name pointing outside, an archive inside) with why.
struct CartridgeSource {
    std::string path;
    ArchiveStatus refused;  // ARCHIVE_OK: to be read
};
std::vector<CartridgeSource> cartridge_sources(const std::string& file);
// A refused member's line on stderr; its reason in `error`.
bool report_refused_member(const CartridgeSource& source, char (&error)[INPUT_ERROR_BUFFER]);

// Reads `path` into `image`: an MDR file, a .gz holding one, a zip holding
// one, or a zip's member. On failure writes "<path>: <reason>" on
// stderr, leaves the reason in `error` and returns false.
bool read_image(const char* path, CartridgeImage& image, char (&error)[INPUT_ERROR_BUFFER]);
// A dump to merge, cut short or not (read_dump_file), with its `size`; the
// same failures and lines as read_image.
bool read_dump(const char* path, CartridgeImage& image, DumpSize& size, char (&error)[INPUT_ERROR_BUFFER]);
// read_image into state.image, then state.catalogue built for it.
bool read_cartridge_for_command(CliState& state, const char* path, char (&error)[INPUT_ERROR_BUFFER]);

// True when some sector has a valid header.
inline bool cartridge_named(const Catalogue& catalogue) { return catalogue.name_sector >= 0; }
