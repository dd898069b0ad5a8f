// The "Add from tape" dialog without windows: the tapes dropped or opened, their
// files as they stand or with their BASIC loaders rewritten to load from the
// cartridge, and what the dialog shows of them; the new cartridge a tape makes
// when none is open. Platform-free; every text UTF-8, lines apart by '\n'.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>
#include "image/add_file.h"
#include "image/cartridge_image.h"
#include "image/catalogue.h"
#include "tape/loader_convert.h"

struct TapeSource {
    std::string path;            // UTF-8, as dropped or opened
    std::vector<uint8_t> bytes;  // the whole file; the entries of an addition point into them
};

// Why the window refuses the tape before any dialog: a file that is no tape as it
// stands (a TZX or TAP cut short or malformed, one with no blocks of bytes), in the
// window's words naming its path. Empty when the dialog can show it.
std::string tape_unreadable_text(const TapeSource& tape);

// The dialog's two checkboxes; the drive is 1.
struct TapeAddChoice {
    bool convert;  // "Load from this cartridge (rewrite the BASIC loaders)"
    bool boot;     // "Start with RUN": counts only with `convert`
};

struct TapeAddRow {
    std::string name;  // ten characters, as the catalogue list shows names
    std::string kind;  // "Program LINE 10", "Bytes 16384,6912", "Number array s()"
    std::string size;  // the bytes the tape holds of it
};

constexpr char NOTHING_ADDED_TEXT[] = "Nothing can be added:";
constexpr char LOADERS_AS_THEY_ARE_TEXT[] = "The BASIC loaders are added as they are: they still load from tape.";

// What the dialog shows for one choice, and what OK adds.
struct TapeAddition {
    std::vector<TapeAddRow> rows;  // the files to add, tape after tape
    std::string passed_over;       // each TZX's title and the blocks it passed over, and why
    std::string messages;          // the conversion's report, or why nothing can be added
    bool refused;                  // OK adds nothing: `messages` says why
    // What OK adds, pointing into the tapes' bytes and `conversions`: never copied.
    std::vector<NewEntry> entries;
    std::deque<LoaderConversion> conversions;
};

// Every tape's files as `choice` says, each tape's lines headed by its file name;
// the addition is tried on a copy of `image` (whose catalogue is `catalogue`), so
// that a cartridge's refusal (no room, a name taken) shows too. The tapes must
// outlive the result.
std::unique_ptr<TapeAddition> plan_tape_addition(const std::vector<TapeSource>& tapes, const CartridgeImage& image,
                                                 const Catalogue& catalogue, TapeAddChoice choice);

// The label of a cartridge made for `tapes`: the name of the first program of
// the first tape that has one (as the tape names it, never "run"), else of the
// first file with a name, else "Untitled".
void untitled_cartridge_label(const std::vector<TapeSource>& tapes, uint8_t (&label)[SPECTRUM_NAME_LENGTH]);
// A blank cartridge of every sector an image holds (254), labelled for `tapes`.
void make_untitled_cartridge(const std::vector<TapeSource>& tapes, CartridgeImage& image);
