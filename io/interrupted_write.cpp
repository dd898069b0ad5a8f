// The temporaries a stop removes: a few slots that the signal handler, or on
// Windows the console's control thread, reads while the program writes.
#include "io/interrupted_write.h"
#include <atomic>
#include <cstring>

namespace {

// A signal handler may only touch lock-free atomics.
static_assert(std::atomic<bool>::is_always_lock_free, "a slot's flag must be lock-free");

struct WatchedTemporary {
    std::atomic<bool> in_use;  // set after `path` is complete, cleared before it changes
    char path[FILE_PATH_MAX];
};

WatchedTemporary watched[WATCHED_TEMPORARIES];

}  // namespace

void watch_temporary(const char* path)
{
    size_t length = std::strlen(path);
    for (WatchedTemporary& slot : watched) {
        if (!slot.in_use.load() && length < sizeof slot.path) {
            std::memcpy(slot.path, path, length + 1);
            slot.in_use.store(true);
            return;
        }
    }
}

void forget_temporary(const char* path)
{
    for (WatchedTemporary& slot : watched)
        if (slot.in_use.load() && std::strcmp(slot.path, path) == 0)
            slot.in_use.store(false);
}

const char* watched_temporary(int i)
{
    return watched[i].in_use.load() ? watched[i].path : nullptr;
}
