// POSIX consoles already take and show UTF-8 arguments and text.
#include "io/console.h"
#include <cstdio>
#include <unistd.h>
#include "io/console_platform.h"

namespace {
char output_buffer[1 << 16];
}

ConsoleArguments prepare_console(int argc, char** argv)
{
    // A terminal keeps its line buffering, so each line shows as it is made.
    if (!isatty(STDOUT_FILENO))
        std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);
    return {argc, argv};
}

bool console_takes_utf16(FILE*) { return false; }

void write_utf16_console(FILE* stream, const char* text, size_t length) { std::fwrite(text, 1, length, stream); }

bool stream_is_terminal(FILE* stream) { return isatty(fileno(stream)) != 0; }
