// The fuzz targets' shared harness; see fuzz_support.h.
#include "tests/fuzz/fuzz_support.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "image/blank_cartridge.h"
#include "image/sector_write.h"
#include "tests/support/image_files.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define LOOPCART_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define LOOPCART_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#endif
#endif
#ifndef LOOPCART_POISON
#define LOOPCART_POISON(address, size) ((void)(address), (void)(size))
#define LOOPCART_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace {

struct LoadedCartridges {
    std::vector<std::string> paths;
    std::vector<CartridgeImage> images;  // on the heap: 137 KB each
};

const LoadedCartridges& loaded()
{
    static const LoadedCartridges cartridges = [] {
        LoadedCartridges c;
        // Every file found must load: one that does not (or a cartridges/
        // folder that cannot be read inside a present ../shared) stops the run.
        for (const std::string& path : cartridge_paths()) {
            c.images.emplace_back();
            if (!load_image(path, c.images.back())) {
                std::fprintf(stderr, "fuzz: cannot load %s\n", path.c_str());
                std::exit(2);
            }
            c.paths.push_back(path);
        }
        if (c.images.empty()) {
            std::fprintf(stderr, "fuzz: no cartridges in %s or %s\n", LOOPCART_SAMPLES_DIR, LOOPCART_SHARED_DIR);
            std::exit(2);
        }
        return c;
    }();
    return cartridges;
}

}  // namespace

void require(bool condition, const char* rule)
{
    if (!condition) {
        std::fprintf(stderr, "broken rule: %s\n", rule);
        std::abort();
    }
}

int fuzz_cartridge_count() { return int(loaded().images.size()); }
const CartridgeImage& fuzz_cartridge(int index) { return loaded().images[size_t(index)]; }
const std::string& fuzz_cartridge_path(int index) { return loaded().paths[size_t(index)]; }

void unpoison_storage(CartridgeImage& image) { LOOPCART_UNPOISON(image.storage, sizeof image.storage); }

void poison_unused_storage(CartridgeImage& image)
{
    const int used = image_byte_count(image);
    LOOPCART_POISON(image.storage + used, sizeof image.storage - size_t(used));
}

void poison_write_protect(CartridgeImage& image)
{
    const int at = write_protect_offset(image);
    LOOPCART_POISON(image.storage + at, sizeof image.storage - size_t(at));
}

void copy_image(CartridgeImage& to, const CartridgeImage& from)
{
    unpoison_storage(to);
    std::memcpy(to.storage, from.storage, size_t(image_byte_count(from)));
    to.sector_count = from.sector_count;
    poison_unused_storage(to);
}

void make_blank_cartridge(CartridgeImage& image, uint8_t count_byte)
{
    static const uint8_t name[SPECTRUM_NAME_LENGTH] = {'B', 'L', 'A', 'N', 'K', ' ', ' ', ' ', ' ', ' '};
    unpoison_storage(image);
    format_blank_cartridge(image, 1 + count_byte % CARTRIDGE_MAX_SECTORS, name);
    poison_unused_storage(image);
}

bool same_image(const CartridgeImage& a, const CartridgeImage& b)
{
    return a.sector_count == b.sector_count && std::memcmp(a.storage, b.storage, size_t(image_byte_count(a))) == 0;
}

uint8_t next_byte(InputReader& input)
{
    if (input.left == 0)
        return 0;
    --input.left;
    return *input.bytes++;
}

uint16_t next_le16(InputReader& input)
{
    const uint8_t low = next_byte(input);
    return uint16_t(low | next_byte(input) << 8);
}

void next_bytes(InputReader& input, uint8_t* out, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = next_byte(input);
}

int read_sector_count(InputReader& input, int n)
{
    const uint8_t b = next_byte(input);
    const int count = b < ANY_SECTOR_COUNT ? 1 + b % SMALL_SECTOR_COUNTS : 1 + next_byte(input) % n;
    return count < n ? count : n;
}

void read_cartridge(InputReader& input, CartridgeImage& image)
{
    const int index = next_byte(input) % (fuzz_cartridge_count() + 1);
    if (index == fuzz_cartridge_count()) {
        make_blank_cartridge(image, uint8_t(read_sector_count(input, CARTRIDGE_MAX_SECTORS) - 1));
        return;
    }
    const CartridgeImage& from = fuzz_cartridge(index);
    const int n = from.sector_count;
    unpoison_storage(image);
    image.sector_count = n > 0 ? read_sector_count(input, n) : 0;
    const int first = next_byte(input);
    for (int p = 0; p < image.sector_count; ++p)
        std::memcpy(sector_at(image, p), sector_at(from, (first + p) % n), SECTOR_SIZE);
    image.storage[write_protect_offset(image)] = write_protect(from);
    poison_unused_storage(image);
}

void set_byte_from_input(InputReader& input, CartridgeImage& image)
{
    const int sector = next_byte(input);
    const int offset = next_le16(input) % SECTOR_SIZE;
    const uint8_t value = next_byte(input);
    const uint8_t flags = next_byte(input);
    if (image.sector_count == 0)
        return;
    uint8_t* s = sector_at(image, sector % image.sector_count);
    s[offset] = value;
    if (flags & SET_BYTE_SEAL) {
        seal_header_checksum(s);
        seal_record_checksum(s);
        seal_data_checksum(s);
    }
}

std::vector<CartridgeChoice> seed_cartridge_choices()
{
    std::vector<CartridgeChoice> choices;
    for (int k = 0; k < fuzz_cartridge_count(); ++k) {
        const int n = fuzz_cartridge(k).sector_count;
        const std::vector<uint8_t> whole = n > 0 ? std::vector<uint8_t>{uint8_t(k), ANY_SECTOR_COUNT, uint8_t(n - 1), 0}
                                                 : std::vector<uint8_t>{uint8_t(k), 0};
        choices.push_back({std::to_string(k), k, 0, n, whole});
        for (int first = 0; n > SMALL_SECTOR_COUNTS && first < n; first += SMALL_SECTOR_COUNTS) {
            const int count = n - first < SMALL_SECTOR_COUNTS ? n - first : SMALL_SECTOR_COUNTS;
            choices.push_back({std::to_string(k) + "-" + std::to_string(first), k, first, count,
                               {uint8_t(k), uint8_t(count - 1), uint8_t(first)}});
        }
    }
    return choices;
}

void write_seeds_if_asked(int argc, char** argv, void (*write_seeds)(const std::string& dir))
{
    if (argc != 3 || std::strcmp(argv[1], "--write-seeds") != 0)
        return;
    write_seeds(argv[2]);
    std::exit(0);
}

void write_seed(const std::string& dir, const std::string& name, const uint8_t* bytes, size_t count)
{
    const std::string path = dir + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes, 1, count, f) != count || std::fclose(f) != 0) {
        std::fprintf(stderr, "fuzz: cannot write the seed %s\n", path.c_str());
        std::exit(2);
    }
}
