// A library for LD_PRELOAD that slows a program's writes to its files: with
// LOOPCART_SLOW_WRITE naming a marker file, a write to a regular file other than
// standard output and error makes the marker and then waits, so that a test can
// stop the program in the middle of writing.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <cstdlib>

namespace {

// Longer than any test waits for the program to end; a handled signal cuts it short.
constexpr time_t SLOW_WRITE_SECONDS = 30;

}  // namespace

extern "C" ssize_t write(int fd, const void* bytes, size_t count)
{
    using Write = ssize_t (*)(int, const void*, size_t);
    static const Write real_write = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
    const char* marker = std::getenv("LOOPCART_SLOW_WRITE");
    struct stat status;
    if (marker && fd > STDERR_FILENO && fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        int made = open(marker, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (made >= 0)
            close(made);
        struct timespec wait = {SLOW_WRITE_SECONDS, 0};
        nanosleep(&wait, nullptr);
    }
    return real_write(fd, bytes, count);
}
