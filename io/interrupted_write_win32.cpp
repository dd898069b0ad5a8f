// Windows stops: a console control handler (Ctrl+C, Ctrl+Break, a closed
// console, logoff, shutdown) removes the watched temporaries, then leaves the
// ending to the system's own handler.
#include "io/interrupted_write.h"
#include <windows.h>

namespace {

// The handler runs on a thread of its own while the program goes on writing.
// It takes the lock and keeps it, so no temporary is made or watched after it
// has looked; the program ends soon after.
SRWLOCK stops_lock = SRWLOCK_INIT;

// The temporary is open with FILE_SHARE_DELETE (see open_temporary), so
// DeleteFileW succeeds while the writing thread's handle is open; the file goes
// when that handle closes as the process ends. A temporary that a commit has
// already moved is not there to delete, and the target is the new file.
BOOL WINAPI stopped(DWORD)
{
    AcquireSRWLockExclusive(&stops_lock);
    static wchar_t wide[FILE_PATH_MAX];
    for (int i = 0; i < WATCHED_TEMPORARIES; ++i) {
        const char* path = watched_temporary(i);
        if (path && MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, wide, FILE_PATH_MAX) != 0)
            DeleteFileW(wide);
    }
    return FALSE;  // the next handler, in the end the system's, ends the program as the event would
}

}  // namespace

void remove_temporaries_when_stopped()
{
    SetConsoleCtrlHandler(stopped, TRUE);
}

void hold_stops()
{
    AcquireSRWLockExclusive(&stops_lock);
}

void release_stops()
{
    ReleaseSRWLockExclusive(&stops_lock);
}
