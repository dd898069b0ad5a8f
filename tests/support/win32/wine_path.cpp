// Wine's own conversion, found at run time: kernel32 exports it only under Wine.
#include "tests/support/win32/wine_path.h"
#include <windows.h>

std::wstring wine_dos_path(const std::string& path)
{
    std::wstring wide(path.begin(), path.end());
    if (path.empty() || path[0] != '/')
        return wide;
    using ToDos = WCHAR*(CDECL*)(const char*);
    auto to_dos = reinterpret_cast<ToDos>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_dos_file_name")));
    if (!to_dos)
        return wide;
    WCHAR* dos = to_dos(path.c_str());
    if (!dos)
        return wide;
    std::wstring result = dos;
    HeapFree(GetProcessHeap(), 0, dos);
    return result;
}
