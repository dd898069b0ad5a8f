// Dropped tapes read through io/, their files checked and added to the open
// cartridge in one change, or a box saying why not; then the blocks passed over.
#include "ui/main/tape_drop.h"
#include <memory>
#include <string>
#include <vector>
#include "io/file_io.h"
#include "tape/tape_reader.h"
#include "ui/main/build_catalogue.h"
#include "ui/main/cartridge_change_model.h"
#include "ui/main/program_state.h"
#include "ui/win32/message_boxes.h"

namespace {

// Far more than any cartridge holds (254 records of 512 bytes), so nothing that could
// fit is turned away, and a stray huge file is not read whole.
constexpr uint64_t TAPE_SIZE_MAX = 4 * 1024 * 1024;

// The tape at `path` read into `room` (TAPE_SIZE_MAX bytes) and kept in `bytes`, or its box.
bool read_tape(const char* path, std::vector<uint8_t>& room, std::vector<uint8_t>& bytes)
{
    uint64_t count = 0;
    IoResult read = read_input_file(path, room.data(), room.size(), count);
    if (read.status == IO_FAILED && read.step == IO_AT_OPEN) {
        show_cannot_open_box(main_window.main_dialog, path);
        return false;
    }
    if (read.status != IO_OK) {
        char text[CHANGE_TEXT_BUFFER];
        show_path_error_box(main_window.main_dialog,
                            read.status == IO_TOO_LARGE ? tap_too_large_text(path, text) : READ_FAILED_TEXT);
        return false;
    }
    bytes.assign(room.begin(), room.begin() + ptrdiff_t(count));
    return true;
}

}  // namespace

void add_dropped_tapes(const char* const* paths, int count)
{
    // Every tape read and checked first; the files keep pointing into `tapes`.
    std::vector<std::vector<uint8_t>> tapes(static_cast<size_t>(count));
    std::vector<uint8_t> room(TAPE_SIZE_MAX);
    auto files = std::make_unique<TapFiles>();
    auto reading = std::make_unique<TapeReading>();
    std::vector<NewEntry> entries;
    std::string notes;
    char text[CHANGE_TEXT_BUFFER];
    for (int i = 0; i < count; ++i) {
        std::vector<uint8_t>& tape = tapes[size_t(i)];
        if (!read_tape(paths[i], room, tape))
            return;
        TapeReadResult result = read_tape_files(tape.data(), tape.size(), nullptr, *reading, *files);
        if (!tape_read_done(result)) {
            show_path_error_box(main_window.main_dialog,
                                tape_refusal_text(paths[i], result, reading->report, text));
            return;
        }
        tape_notes_text(paths[i], reading->report, notes);
        for (int f = 0; f < files->count; ++f) {
            NewEntry entry;
            new_entry_from_tap_file(files->files[f], entry);
            entries.push_back(entry);
        }
    }
    AddResult result = add_entries(cartridge_image, catalogue, entries.data(), int(entries.size()), {false, false});
    if (result.verdict != ADD_DONE) {
        show_error_box(main_window.main_dialog,
                       add_refusal_text(result, entries.data(), cartridge_image, catalogue, text));
        return;
    }
    entries_changed();
    if (!notes.empty())
        show_path_box(main_window.main_dialog, notes.c_str(), TAPE_NOTES_CAPTION, MB_ICONINFORMATION);
}
