// Reading the start-up arguments into what they ask for.
#include "ui/main/command_line_model.h"
#include <cwchar>

StartRequest read_start_request(int argc, const wchar_t* const* argv)
{
    if (argc < 2)
        return START_EMPTY;
    const wchar_t* first = argv[1];
    if (std::wcscmp(first, L"/?") == 0 || std::wcscmp(first, L"-h") == 0 || std::wcscmp(first, L"--help") == 0)
        return START_HELP;
    // A path never starts with '-'; an empty argument names nothing.
    if (argc > 2 || first[0] == L'-' || first[0] == L'\0')
        return START_WRONG_CALL;
    return START_OPEN;
}
