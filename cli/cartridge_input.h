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
// members ("games.zip/Games.mdr") that are cartridges, with those that
// read_zip_cartridge refuses unread (a name pointing outside, an archive
// inside), so that each gets its line. A member keeps the directory entry
// the zip was listed for, so that the zip is not listed again for each.
struct CartridgeSource {
    std::string path;
    std::string archive;  // the zip, or empty when `path` is read as it is
    ZipMember member;     // with `archive`
};
std::vector<CartridgeSource> cartridge_sources(const std::string& file);
// read_cartridge_for_command for a source: the same lines and result.
bool read_source_for_command(CliState& state, const CartridgeSource& source, char (&error)[INPUT_ERROR_BUFFER]);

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
