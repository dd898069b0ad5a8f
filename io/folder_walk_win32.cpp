// Windows folders: FindFirstFileW, with reparse points (links, junctions)
// to folders left out.
#include "io/folder_walk.h"
#include <windows.h>
#include "io/wide_text.h"

bool is_folder(const char* path)
{
    const DWORD attributes = GetFileAttributesW(wide_text(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

int list_folder(const char* path, FolderListing& listing)
{
    listing = {};
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(wide_text((std::string(path) + "\\*").c_str()).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return int(GetLastError());
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            listing.files.push_back(utf8_text(found.cFileName));
        else if (!(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            listing.folders.push_back(utf8_text(found.cFileName));
    } while (FindNextFileW(search, &found));
    const DWORD error = GetLastError();
    FindClose(search);
    return error == ERROR_NO_MORE_FILES ? 0 : int(error);
}
