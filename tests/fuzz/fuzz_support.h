// What the fuzz targets share: a broken rule stopping the run, the sample and
// real cartridges loaded once, images whose unused storage is poisoned, the
// input read byte by byte, and each target's seed files written on request.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "image/cartridge_image.h"

// Prints the rule and aborts, so that libFuzzer keeps the input.
void require(bool condition, const char* rule);

// Every .mdr of samples/ and of ../shared/cartridges/ (when ../shared is
// there), in path order, loaded on first use; an input picks one by its
// index, so its meaning stays put.
int fuzz_cartridge_count();
const CartridgeImage& fuzz_cartridge(int index);
const std::string& fuzz_cartridge_path(int index);

// The storage past an image's last byte (write_protect) poisoned under
// AddressSanitizer, so that reading past the sectors in use fails the run.
// Anything that writes the whole storage unpoisons it first.
void unpoison_storage(CartridgeImage& image);
void poison_unused_storage(CartridgeImage& image);
// The write_protect byte too, for a dump read without one.
void poison_write_protect(CartridgeImage& image);
// `to` becomes `from`: sector count and bytes in use, the rest poisoned (its
// old bytes are left there: clearing 137 KB for every copy slowed the targets).
void copy_image(CartridgeImage& to, const CartridgeImage& from);
// A blank cartridge named BLANK of 1 + `count_byte` modulo 254 sectors, its unused storage poisoned.
void make_blank_cartridge(CartridgeImage& image, uint8_t count_byte);
// Same sector count and every byte in use, write_protect included.
bool same_image(const CartridgeImage& a, const CartridgeImage& b);

// The input read from the front; 0 once it runs out.
struct InputReader {
    const uint8_t* bytes;
    size_t left;
};
uint8_t next_byte(InputReader& input);
uint16_t next_le16(InputReader& input);
void next_bytes(InputReader& input, uint8_t* out, int count);

// How many of `n` sectors (1..n) a cartridge made from the input has: mostly
// the few that most rules need, sometimes any number. A byte below
// ANY_SECTOR_COUNT gives 1 + byte modulo SMALL_SECTOR_COUNTS; any other is
// followed by a byte that gives 1 + that byte modulo n.
constexpr int SMALL_SECTOR_COUNTS = 16;
constexpr uint8_t ANY_SECTOR_COUNT = 0xF0;
int read_sector_count(InputReader& input, int n);

// A cartridge chosen and sized by the input: a byte picks a sample or real
// cartridge (its index modulo their count + 1), the last value a blank one;
// then a sector count (read_sector_count) says how many sectors it has, a
// blank one up to 254, another up to its own count, when the byte after
// says from which of its sectors they run, in ring order. Unused storage poisoned.
void read_cartridge(InputReader& input, CartridgeImage& image);

// A byte of the image set from the input: a sector (its index modulo the
// sector count), an offset (16 bits, modulo the sector size), the value and
// a flags byte whose SET_BYTE_SEAL bit then makes all three checksums right.
// Nothing on a cartridge without sectors.
constexpr uint8_t SET_BYTE_SEAL = 32;
void set_byte_from_input(InputReader& input, CartridgeImage& image);

// The choices seeds start from: each sample and real cartridge whole, then
// cut into windows of SMALL_SECTOR_COUNTS sectors side by side; `name` says which.
struct CartridgeChoice {
    std::string name;  // "3" for cartridge 3 whole, "3-32" for its window from sector 32
    int index;
    int first;  // the window's first sector
    int count;  // sectors in the window
    std::vector<uint8_t> bytes;  // the input bytes read_cartridge takes for it
};
std::vector<CartridgeChoice> seed_cartridge_choices();

// For LLVMFuzzerInitialize: given the arguments "--write-seeds DIR", calls
// `write_seeds` with DIR and exits before libFuzzer starts; otherwise nothing.
void write_seeds_if_asked(int argc, char** argv, void (*write_seeds)(const std::string& dir));
void write_seed(const std::string& dir, const std::string& name, const uint8_t* bytes, size_t count);
