// The undo history over real changes of a small cartridge: each undo and redo gives the
// bytes of the state it names, the "*" follows the state on disk, a change after undoing
// drops what could have been redone, and a change that altered no byte still counts.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "image/cartridge_edit.h"
#include "image/catalogue.h"
#include "tests/support/cartridge_builder.h"
#include "ui/main/undo_history_model.h"

namespace {

CartridgeImage image;
Catalogue catalogue;

std::vector<uint8_t> bytes_of(const CartridgeImage& i)
{
    return std::vector<uint8_t>(i.storage, i.storage + image_byte_count(i));
}

const uint8_t* padded(const char* name)
{
    static uint8_t ten[SPECTRUM_NAME_LENGTH];
    std::memset(ten, ' ', sizeof ten);
    std::memcpy(ten, name, std::strlen(name));
    return ten;
}

// The states after each change of a session: write protection on and off again, a
// delete and a rename.
std::vector<std::vector<uint8_t>> make_changes(UndoHistory& history)
{
    format_cartridge(image, 20, "UNDO");
    lay_records(image, 0, "0a", "prog", 100);
    lay_records(image, 5, "a", "data", 40);
    lay_records(image, 9, "0b", "more", 200);
    start_history(history, image, true);
    std::vector<std::vector<uint8_t>> states = {bytes_of(image)};
    auto changed = [&] {
        record_change(history, image);
        states.push_back(bytes_of(image));
    };
    set_write_protect(image, true);
    changed();
    set_write_protect(image, false);
    changed();
    build_catalogue_tables(image, catalogue);
    EXPECT_EQ(delete_entry(image, catalogue, entry_named(image, catalogue, padded("data")), false).verdict, EDIT_DONE);
    changed();
    build_catalogue_tables(image, catalogue);
    EXPECT_EQ(
        rename_entry(image, catalogue, entry_named(image, catalogue, padded("more")), padded("renamed"), false).verdict, EDIT_DONE);
    changed();
    return states;
}

TEST(UndoHistory, undo_and_redo_walk_back_and_forth_through_every_state)
{
    UndoHistory history;
    const std::vector<std::vector<uint8_t>> states = make_changes(history);
    ASSERT_EQ(states.size(), 5u);
    EXPECT_TRUE(history_modified(history));
    EXPECT_FALSE(can_redo(history));
    for (int k = 3; k >= 0; --k) {
        ASSERT_TRUE(undo_change(history, image)) << k;
        EXPECT_EQ(bytes_of(image), states[size_t(k)]) << "undone to state " << k;
        EXPECT_EQ(history_modified(history), k != 0) << k;
    }
    EXPECT_FALSE(can_undo(history));
    EXPECT_FALSE(undo_change(history, image));
    EXPECT_EQ(bytes_of(image), states[0]);
    for (int k = 1; k <= 4; ++k) {
        ASSERT_TRUE(redo_change(history, image)) << k;
        EXPECT_EQ(bytes_of(image), states[size_t(k)]) << "redone to state " << k;
    }
    EXPECT_FALSE(redo_change(history, image));
    // Write protection on then off gives the same bytes as before it, and still is a
    // state apart from the saved one.
    EXPECT_EQ(states[2], states[0]);
}

TEST(UndoHistory, the_star_follows_the_state_on_disk)
{
    UndoHistory history;
    make_changes(history);
    mark_history_saved(history);  // saved with four changes
    EXPECT_FALSE(history_modified(history));
    undo_change(history, image);
    EXPECT_TRUE(history_modified(history));
    redo_change(history, image);
    EXPECT_FALSE(history_modified(history)) << "back at the saved state";

    // A new change after two undos: the saved state can no longer be reached.
    undo_change(history, image);
    undo_change(history, image);
    set_write_protect(image, true);
    record_change(history, image);
    EXPECT_FALSE(can_redo(history)) << "what was undone is gone";
    for (int undone = 0; can_undo(history); ++undone) {
        EXPECT_TRUE(history_modified(history)) << undone;
        undo_change(history, image);
    }
    EXPECT_TRUE(history_modified(history)) << "the opened state is not what the file holds now";
}

TEST(UndoHistory, a_change_of_no_byte_is_a_step_and_a_new_cartridge_is_unsaved)
{
    UndoHistory history;
    format_cartridge(image, 10, "NEW");
    start_history(history, image, false);
    EXPECT_TRUE(history_modified(history)) << "never saved";
    mark_history_saved(history);
    const std::vector<uint8_t> before = bytes_of(image);
    record_change(history, image);  // an OK in the Data window without an edit
    EXPECT_TRUE(history_modified(history));
    EXPECT_TRUE(history.steps.back().before.empty());
    ASSERT_TRUE(undo_change(history, image));
    EXPECT_FALSE(history_modified(history));
    EXPECT_EQ(bytes_of(image), before);
    end_history(history);
    EXPECT_FALSE(can_undo(history));
    EXPECT_FALSE(can_redo(history));
}

// A change keeps only the bytes it changed: a rename of a one-record file, a few dozen.
TEST(UndoHistory, a_step_holds_the_span_it_changed)
{
    UndoHistory history;
    make_changes(history);
    const UndoStep& protect = history.steps[0];
    EXPECT_EQ(protect.before.size(), 1u);
    EXPECT_EQ(protect.offset, SECTOR_SIZE * 20);
    const UndoStep& rename = history.steps[3];
    EXPECT_LE(rename.after.size(), size_t(2 * SECTOR_SIZE));
    EXPECT_EQ(rename.before.size(), rename.after.size());
}

}  // namespace
