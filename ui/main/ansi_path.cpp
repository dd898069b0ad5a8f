// ANSI paths to UTF-8 through UTF-16, for the calls into io/.
#include "ui/main/ansi_path.h"
#include <windows.h>

bool ansi_to_utf8(const char* ansi, char (&utf8)[FILE_PATH_MAX])
{
    wchar_t wide[FILE_PATH_MAX];
    return MultiByteToWideChar(CP_ACP, 0, ansi, -1, wide, FILE_PATH_MAX) != 0 &&
           WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, FILE_PATH_MAX, nullptr, nullptr) != 0;
}
