// POSIX stops: SIGINT, SIGTERM and SIGHUP remove the watched temporaries, then
// end the program by the same signal.
#include "io/interrupted_write.h"
#include <signal.h>
#include <unistd.h>

namespace {

constexpr int STOP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t held_before;  // the mask that release_stops brings back

sigset_t stop_signals()
{
    sigset_t stops;
    sigemptyset(&stops);
    for (int s : STOP_SIGNALS)
        sigaddset(&stops, s);
    return stops;
}

// Only async-signal-safe calls. The raised signal waits until the handler
// returns, then its default action ends the program.
void stopped(int signal)
{
    for (int i = 0; i < WATCHED_TEMPORARIES; ++i)
        if (const char* path = watched_temporary(i))
            unlink(path);
    struct sigaction default_action = {};
    default_action.sa_handler = SIG_DFL;
    sigaction(signal, &default_action, nullptr);
    raise(signal);
}

}  // namespace

void remove_temporaries_when_stopped()
{
    struct sigaction action = {};
    action.sa_handler = stopped;
    action.sa_mask = stop_signals();  // one stop handled at a time
    for (int s : STOP_SIGNALS) {
        struct sigaction before;
        if (sigaction(s, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
            sigaction(s, &action, nullptr);
    }
}

void hold_stops()
{
    sigset_t stops = stop_signals();
    pthread_sigmask(SIG_BLOCK, &stops, &held_before);
}

void release_stops()
{
    pthread_sigmask(SIG_SETMASK, &held_before, nullptr);
}
