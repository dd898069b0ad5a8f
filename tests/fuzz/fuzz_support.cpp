// The fuzz targets' shared harness; see fuzz_support.h.
#include "tests/fuzz/fuzz_support.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "image/blank_cartridge.h"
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

void copy_image(CartridgeImage& to, const CartridgeImage& from)
{
    unpoison_storage(to);
    const int used = image_byte_count(from);
    std::memcpy(to.storage, from.storage, size_t(used));
    std::memset(to.storage + used, 0, sizeof to.storage - size_t(used));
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
