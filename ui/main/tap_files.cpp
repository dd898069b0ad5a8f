#include "ui/main/tap_files.h"
#include <windows.h>
#include <memory>
#include <vector>
#include "export/tap_file.h"
#include "ui/main/cartridge_change_model.h"
#include "ui/main/entry_commands.h"
#include "ui/main/image_file.h"
#include "ui/main/program_state.h"

namespace {

// Far more than any cartridge holds (254 records of 512 bytes), so nothing that could
// fit is turned away, and a stray huge file is not read whole.
constexpr DWORD TAP_SIZE_MAX = 4 * 1024 * 1024;

bool read_tap(const char* path, std::vector<uint8_t>& bytes)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        show_cannot_open_box(path);
        return false;
    }
    LARGE_INTEGER size = {};
    bool fits = GetFileSizeEx(file, &size) && size.QuadPart <= LONGLONG(TAP_SIZE_MAX);
    DWORD read = 0;
    if (fits) {
        bytes.resize(size_t(size.QuadPart));
        fits = bytes.empty() || (ReadFile(file, bytes.data(), DWORD(bytes.size()), &read, nullptr) &&
                                 read == bytes.size());
    }
    CloseHandle(file);
    if (!fits) {
        char text[CHANGE_TEXT_BUFFER];
        show_error_box(size.QuadPart > LONGLONG(TAP_SIZE_MAX)
                         ? tap_too_large_text(path, text)
                         : READ_FAILED_TEXT);
        return false;
    }
    return true;
}

}  // namespace

void add_tap_files(const char* const* paths, int count)
{
    // Every image read and checked first; the files keep pointing into `taps`.
    std::vector<std::vector<uint8_t>> taps(static_cast<size_t>(count));
    auto files = std::make_unique<TapFiles>();
    std::vector<NewEntry> entries;
    char text[CHANGE_TEXT_BUFFER];
    for (int i = 0; i < count; ++i) {
        if (!read_tap(paths[i], taps[size_t(i)]))
            return;
        TapReadResult result = read_tap_files(taps[size_t(i)].data(), taps[size_t(i)].size(), nullptr, *files);
        if (result.verdict != TAP_DONE) {
            show_error_box(tap_refusal_text(paths[i], result, text));
            return;
        }
        for (int f = 0; f < files->count; ++f) {
            NewEntry entry;
            new_entry_from_tap_file(files->files[f], entry);
            entries.push_back(entry);
        }
    }
    AddResult result = add_entries(cartridge_image, catalogue, entries.data(), int(entries.size()), {false, false});
    if (result.verdict != ADD_DONE) {
        show_error_box(add_refusal_text(result, entries.data(), cartridge_image, catalogue, text));
        return;
    }
    entries_changed();
}
