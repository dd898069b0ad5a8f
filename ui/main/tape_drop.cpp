// Dropped or opened tapes read through io/ and refused in a box when they cannot
// be read; then the "Add from tape" dialog on the open cartridge, or on a new
// untitled one, and on OK the addition in one change.
#include "ui/main/tape_drop.h"
#include <memory>
#include <string>
#include <vector>
#include "io/file_io.h"
#include "ui/main/build_catalogue.h"
#include "ui/main/cartridge_change_model.h"
#include "ui/main/entry_commands.h"
#include "ui/main/image_file.h"
#include "ui/main/program_state.h"
#include "ui/main/tape_add_dialog.h"
#include "ui/main/unsaved_changes.h"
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

// Every tape read whole and readable as a tape, or the box of the first that is not.
bool read_tapes(const char* const* paths, int count, std::vector<TapeSource>& tapes)
{
    std::vector<uint8_t> room(TAPE_SIZE_MAX);
    tapes.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        TapeSource& tape = tapes[size_t(i)];
        tape.path = paths[i];
        if (!read_tape(paths[i], room, tape.bytes))
            return false;
        const std::string refusal = tape_unreadable_text(tape);
        if (!refusal.empty()) {
            show_path_error_box(main_window.main_dialog, refusal.c_str());
            return false;
        }
    }
    return true;
}

void add_tapes(const char* const* paths, int count, bool ask_before_replacing)
{
    std::vector<TapeSource> tapes;
    if (!read_tapes(paths, count, tapes))
        return;
    // No cartridge open (none loaded, or the last load failed): the tapes make one.
    const bool untitled = cartridge_image.sector_count == 0 && image_path[0] == '\0';
    if (!untitled && refused_as_protected())
        return;
    if (untitled && ask_before_replacing && !may_discard_changes())
        return;
    CartridgeImage* image = &cartridge_image;
    Catalogue* image_catalogue = &catalogue;
    std::unique_ptr<CartridgeImage> made;
    std::unique_ptr<Catalogue> made_catalogue;
    if (untitled) {
        made.reset(new CartridgeImage);
        made_catalogue.reset(new Catalogue);
        make_untitled_cartridge(tapes, *made);
        build_catalogue_tables(*made, *made_catalogue);
        image = made.get();
        image_catalogue = made_catalogue.get();
    }
    const std::unique_ptr<TapeAddition> addition = ask_tape_addition(tapes, *image, *image_catalogue);
    if (!addition)
        return;
    // A cartridge made here starts its history blank and never saved: Ctrl+Z takes the
    // tapes off again.
    if (untitled)
        start_history(undo_history, *made, false);
    // The dialog tried this very addition: a refusal here would be a fault, and is said.
    AddResult result =
        add_entries(*image, *image_catalogue, addition->entries.data(), int(addition->entries.size()), {false, false});
    if (result.verdict != ADD_DONE) {
        char text[CHANGE_TEXT_BUFFER];
        show_error_box(main_window.main_dialog,
                       add_refusal_text(result, addition->entries.data(), *image, *image_catalogue, text));
        return;
    }
    if (untitled) {
        cartridge_image = *made;
        show_untitled_image();
    }
    entries_changed();
}

}  // namespace

void add_dropped_tapes(const char* const* paths, int count)
{
    add_tapes(paths, count, true);
}

void add_opened_tape(const char* path)
{
    add_tapes(&path, 1, false);
}
