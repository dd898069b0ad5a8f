// Image loading and comparison for tests; see image_files.h.
#include "tests/support/image_files.h"
#include "tests/support/test_files.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>

namespace {

// A folder that cannot be read adds its own path, which no test can load: its
// failure names the folder.
void add_mdr_files(const std::string& folder, std::vector<std::string>& paths)
{
    DIR* d = opendir(folder.c_str());
    if (!d) {
        paths.push_back(folder);
        return;
    }
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".mdr") == 0)
            paths.push_back(folder + name);
    }
    closedir(d);
}

}  // namespace

std::vector<std::string> cartridge_paths()
{
    std::vector<std::string> paths;
    add_mdr_files(SAMPLES, paths);
    if (!skipped_without_shared(SHARED))
        add_mdr_files(SHARED, paths);
    std::sort(paths.begin(), paths.end());
    return paths;
}

bool load_image(const std::string& path, CartridgeImage& image)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    std::memset(&image, 0, sizeof image);
    size_t n = std::fread(image.storage, 1, sizeof image.storage, f);
    bool longer = std::fgetc(f) != EOF;
    std::fclose(f);
    MdrSize size = check_mdr_size(n);
    if (longer || size.verdict != MDR_SIZE_OK)
        return false;
    image.sector_count = size.sector_count;
    return true;
}

std::string difference_outside(const CartridgeImage& before, const CartridgeImage& after,
                               const std::vector<int>& changed)
{
    if (before.sector_count != after.sector_count)
        return "sector_count " + std::to_string(after.sector_count) + " against " +
               std::to_string(before.sector_count);
    for (int i = 0; i < image_byte_count(before); ++i) {
        int sector = i / SECTOR_SIZE;
        if (before.storage[i] == after.storage[i] || std::count(changed.begin(), changed.end(), sector))
            continue;
        if (sector == before.sector_count)
            return "write_protect";
        return "byte " + std::to_string(i % SECTOR_SIZE) + " of sector " + std::to_string(sector);
    }
    return "";
}
