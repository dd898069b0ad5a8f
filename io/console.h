// The console of a command-line program: arguments in UTF-8, and text for
// standard output and error that is UTF-8 with plain line feeds on every
// platform, shown as UTF-16 on a Windows console.
#pragma once
#include <cstddef>
#include <cstdio>

struct ConsoleArguments {
    int argc;
    char** argv;  // UTF-8; lives until the program ends
};

// Call first in main. Gives stdout one large buffer unless it is a terminal.
// On Windows takes the arguments from the wide command line (main's are in
// the ANSI code page) and notes which of stdout and stderr are consoles.
ConsoleArguments prepare_console(int argc, char** argv);

// Text for `stream`, stdout or stderr: every line the command line writes
// goes through these. To a file or pipe the UTF-8 bytes go as they are; a
// Windows console gets UTF-16 through WriteConsoleW, since it shows UTF-8
// bytes wrongly under most code pages and some Windows versions.
void put_text(FILE* stream, const char* text, size_t length);
void put_text(FILE* stream, const char* text);
#ifdef __GNUC__
__attribute__((format(printf, 2, 3)))  // the compiler checks the arguments as printf's
#endif
void print_text(FILE* stream, const char* format, ...);

// Whether `stream` (stdout or stderr) is a terminal or console that a person
// watches, rather than a file or a pipe: progress lines go only there.
bool stream_is_terminal(FILE* stream);

// How many of the first `length` bytes of `text` end on a whole character:
// a UTF-8 sequence cut short at the end is left for the next write to finish.
size_t whole_utf8_length(const char* text, size_t length);
