// The undo history: changes kept as the spans of bytes they changed.
#include "ui/main/undo_history_model.h"
#include <algorithm>
#include <cstring>

namespace {

// The bytes of the image file with `sector_count` sectors: the sectors and write_protect.
int file_bytes(int sector_count)
{
    return SECTOR_SIZE * sector_count + 1;
}

void copy_image(CartridgeImage& to, const CartridgeImage& from)
{
    to.sector_count = from.sector_count;
    std::memcpy(to.storage, from.storage, size_t(file_bytes(from.sector_count)));
}

// Sets `image` from the step's side: its count and its span.
void apply(CartridgeImage& image, int sector_count, int offset, const std::vector<uint8_t>& bytes)
{
    image.sector_count = sector_count;
    if (!bytes.empty())
        std::memcpy(image.storage + offset, bytes.data(), bytes.size());
}

}  // namespace

void start_history(UndoHistory& history, const CartridgeImage& image, bool saved)
{
    if (!history.shadow)
        history.shadow = std::make_unique<CartridgeImage>();
    copy_image(*history.shadow, image);
    history.steps.clear();
    history.done = 0;
    history.saved = saved ? 0 : -1;
}

void record_change(UndoHistory& history, const CartridgeImage& image)
{
    if (!history.shadow)
        return;
    const CartridgeImage& before = *history.shadow;
    history.steps.resize(size_t(history.done));
    if (history.saved > history.done)
        history.saved = -1;  // that state can no longer be reached
    // Both sides over the longer file: bytes past the shorter one belong to neither file
    // but are restored with it, which keeps the storage as it was.
    const int length = std::max(file_bytes(before.sector_count), file_bytes(image.sector_count));
    int first = 0;
    while (first < length && before.storage[first] == image.storage[first])
        ++first;
    int last = length;
    while (last > first && before.storage[last - 1] == image.storage[last - 1])
        --last;
    UndoStep step;
    step.offset = first;
    step.count_before = before.sector_count;
    step.count_after = image.sector_count;
    step.before.assign(before.storage + first, before.storage + last);
    step.after.assign(image.storage + first, image.storage + last);
    history.steps.push_back(std::move(step));
    ++history.done;
    copy_image(*history.shadow, image);
}

bool can_undo(const UndoHistory& history)
{
    return history.shadow && history.done > 0;
}

bool can_redo(const UndoHistory& history)
{
    return history.shadow && history.done < int(history.steps.size());
}

bool undo_change(UndoHistory& history, CartridgeImage& image)
{
    if (!can_undo(history))
        return false;
    const UndoStep& step = history.steps[size_t(--history.done)];
    apply(image, step.count_before, step.offset, step.before);
    apply(*history.shadow, step.count_before, step.offset, step.before);
    return true;
}

bool redo_change(UndoHistory& history, CartridgeImage& image)
{
    if (!can_redo(history))
        return false;
    const UndoStep& step = history.steps[size_t(history.done++)];
    apply(image, step.count_after, step.offset, step.after);
    apply(*history.shadow, step.count_after, step.offset, step.after);
    return true;
}

void mark_history_saved(UndoHistory& history)
{
    history.saved = history.done;
}

bool history_modified(const UndoHistory& history)
{
    return history.saved != history.done;
}

void end_history(UndoHistory& history)
{
    history.shadow.reset();
    history.steps.clear();
    history.done = 0;
    history.saved = -1;
}
