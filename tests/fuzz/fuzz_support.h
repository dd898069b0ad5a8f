// What the fuzz targets share: a broken rule stopping the run, the sample and
// real cartridges loaded once, images whose unused storage is poisoned, the
// input read byte by byte, and each target's seed files written on request.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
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
// `to` becomes `from`: sector count and bytes in use, the rest zero and poisoned.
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

// For LLVMFuzzerInitialize: given the arguments "--write-seeds DIR", calls
// `write_seeds` with DIR and exits before libFuzzer starts; otherwise nothing.
void write_seeds_if_asked(int argc, char** argv, void (*write_seeds)(const std::string& dir));
void write_seed(const std::string& dir, const std::string& name, const uint8_t* bytes, size_t count);
