// The Windows console in UTF-8: the wide command line converted once, the
// output code page, and stdout and stderr without CR LF translation.
#include "io/console.h"
#include <windows.h>
#include <shellapi.h>
#include <fcntl.h>
#include <io.h>
#include <cstdio>
#include <cstdlib>

namespace {
char output_buffer[1 << 16];
}

ConsoleArguments prepare_console(int argc, char** argv)
{
    SetConsoleOutputCP(CP_UTF8);
    // A console keeps the runtime's own buffering.
    if (!_isatty(_fileno(stdout)))
        std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);
    // Binary: the same bytes as on Linux, whether to a console, a pipe or a file.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);

    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide)
        return {argc, argv};
    // Once for the whole run: one block for the pointers and the texts.
    size_t bytes = sizeof(char*) * size_t(count + 1);
    for (int i = 0; i < count; ++i)
        bytes += size_t(WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr));
    char** utf8 = static_cast<char**>(std::malloc(bytes));
    if (!utf8) {
        LocalFree(wide);
        return {argc, argv};
    }
    char* text = reinterpret_cast<char*>(utf8 + count + 1);
    char* end = reinterpret_cast<char*>(utf8) + bytes;
    for (int i = 0; i < count; ++i) {
        utf8[i] = text;
        text += WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, text, int(end - text), nullptr, nullptr);
    }
    utf8[count] = nullptr;
    LocalFree(wide);
    return {count, utf8};
}
