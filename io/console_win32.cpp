// The Windows console: the wide command line converted once to UTF-8, stdout
// and stderr without CR LF translation, and text for a console written to it
// as UTF-16.
#include "io/console.h"
#include <windows.h>
#include <shellapi.h>
#include <fcntl.h>
#include <io.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "io/console_platform.h"

namespace {

char output_buffer[1 << 16];

// Standard output or error when it is a console, with the bytes of a character
// that the last write cut short.
struct Console {
    HANDLE handle;  // null when the stream is no console
    char held[4];
    size_t held_count;
};

Console consoles[2];  // stdout's, stderr's

Console& console_of(FILE* stream) { return consoles[stream == stderr ? 1 : 0]; }

// GetConsoleMode answers only for a console: not for a file, a pipe or NUL.
void note_console(Console& console, DWORD which)
{
    HANDLE handle = GetStdHandle(which);
    DWORD mode = 0;
    console.handle = handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
    console.held_count = 0;
}

}  // namespace

ConsoleArguments prepare_console(int argc, char** argv)
{
    note_console(consoles[0], STD_OUTPUT_HANDLE);
    note_console(consoles[1], STD_ERROR_HANDLE);
    // A console keeps the runtime's own buffering.
    if (!_isatty(_fileno(stdout)))
        std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);
    // Binary: the same bytes as on Linux, whether to a pipe or a file.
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

// A console, not NUL: _isatty answers true for the NUL device too.
bool stream_is_terminal(FILE* stream)
{
    return (stream == stdout || stream == stderr) && console_of(stream).handle;
}

bool console_takes_utf16(FILE* stream)
{
    return (stream == stdout || stream == stderr) && console_of(stream).handle;
}

void write_utf16_console(FILE* stream, const char* text, size_t length)
{
    Console& console = console_of(stream);
    // Bytes the runtime still holds (an export to "-") show first.
    std::fflush(stream);
    std::vector<char> bytes(console.held, console.held + console.held_count);
    bytes.insert(bytes.end(), text, text + length);
    size_t whole = whole_utf8_length(bytes.data(), bytes.size());
    console.held_count = bytes.size() - whole;
    std::copy(bytes.begin() + long(whole), bytes.end(), console.held);
    if (whole == 0)
        return;
    // Without MB_ERR_INVALID_CHARS a byte that is no UTF-8 becomes U+FFFD, as a terminal shows it.
    int count = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), int(whole), nullptr, 0);
    std::vector<wchar_t> wide(size_t(count) + 1);
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), int(whole), wide.data(), count);
    // A console may take fewer characters than asked at once.
    for (int done = 0; done < count;) {
        DWORD written = 0;
        if (!WriteConsoleW(console.handle, wide.data() + done, DWORD(count - done), &written, nullptr) || written == 0)
            return;
        done += int(written);
    }
}
