// Every state the open cartridge has been in since it was opened, for Ctrl+Z and Ctrl+Y,
// and which of them is the one on disk, for the "*" and the question on closing.
// Platform-free.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "image/cartridge_image.h"

// One change as the bytes it changed: the span of the image file (sectors and the
// write-protect byte) from the first byte that differs to the last, before and after.
// A cartridge is at most 137,923 bytes, and a change usually touches a few sectors, so
// every change of a session is kept.
struct UndoStep {
    int offset;
    int count_before;  // sector_count before and after (an image's size never changes today)
    int count_after;
    std::vector<uint8_t> before;
    std::vector<uint8_t> after;
};

struct UndoHistory {
    std::vector<UndoStep> steps;  // steps[0 .. done - 1] are applied; the rest can be redone
    int done = 0;
    int saved = -1;      // the number of applied steps that gives the bytes on disk; -1: none does
    std::unique_ptr<CartridgeImage> shadow;  // the image as of `done` steps, to diff the next change against
};

// The history of an image just opened (`saved`: it is what the file holds) or made.
void start_history(UndoHistory& history, const CartridgeImage& image, bool saved);
// After a change to `image`: one more step (also when no byte changed: the change was
// made, and the window marks it), and the steps undone before it are dropped.
void record_change(UndoHistory& history, const CartridgeImage& image);
bool can_undo(const UndoHistory& history);
bool can_redo(const UndoHistory& history);
// Puts `image` back to the state before the last applied step, or after the next undone
// one; false when there is none.
bool undo_change(UndoHistory& history, CartridgeImage& image);
bool redo_change(UndoHistory& history, CartridgeImage& image);
// The present state is what the file now holds.
void mark_history_saved(UndoHistory& history);
// Whether the present state differs from the file's: what the "*" shows.
bool history_modified(const UndoHistory& history);
// Forgets everything (no cartridge open).
void end_history(UndoHistory& history);
