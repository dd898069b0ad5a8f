// Whole-file reads and writes and counting for tests; see test_files.h.
#include "tests/support/test_files.h"
#include <dirent.h>
#include <cstdio>
#include <cstdlib>

namespace {

int shared_cases_skipped = 0;

void say_what_was_skipped()
{
    std::printf("%s: its real cartridges left out of %d case%s\n", SHARED_ABSENT, shared_cases_skipped,
                shared_cases_skipped == 1 ? "" : "s");
    std::fflush(stdout);
}

}  // namespace

bool shared_present()
{
    static const bool present = [] {
        DIR* folder = opendir(LOOPCART_SHARED_DIR);
        if (folder)
            closedir(folder);
        return folder != nullptr;
    }();
    return present;
}

bool skipped_without_shared(const std::string& path)
{
    static const std::string inside = LOOPCART_SHARED_DIR "/";
    if (shared_present() || path.compare(0, inside.size(), inside) != 0)
        return false;
    if (shared_cases_skipped++ == 0)
        std::atexit(say_what_was_skipped);
    return true;
}

std::vector<uint8_t> read_whole_file(const std::string& path)
{
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return bytes;
}

void write_whole_file(const std::string& path, const std::vector<uint8_t>& bytes)
{
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

int count_of(const std::string& text, const std::string& needle)
{
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}
