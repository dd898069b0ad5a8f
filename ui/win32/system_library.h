// Functions of system libraries that only some commands need, loaded on their first use
// rather than with the program: every library the program imports is loaded, with what it
// imports in turn, before the window can appear.
#pragma once
#include <windows.h>

// The function `name` of `library`, loading the library the first time; it then stays
// loaded. Null when either cannot be found.
template <typename Function>
Function system_function(const char* library, const char* name)
{
    HMODULE module = GetModuleHandleA(library);
    if (!module)
        module = LoadLibraryA(library);
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}
