// POSIX folders: readdir, with lstat telling links from what they point at.
#include "io/folder_walk.h"
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

bool is_folder(const char* path)
{
    struct stat status;
    return lstat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

int list_folder(const char* path, FolderListing& listing)
{
    listing = {};
    DIR* folder = opendir(path);
    if (!folder)
        return errno;
    const std::string prefix = std::string(path) + "/";
    errno = 0;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat status;
        if (lstat((prefix + name).c_str(), &status) != 0)
            continue;  // gone since it was listed
        if (S_ISDIR(status.st_mode))
            listing.folders.push_back(name);
        else if (S_ISREG(status.st_mode))
            listing.files.push_back(name);
        else if (S_ISLNK(status.st_mode) && stat((prefix + name).c_str(), &status) == 0 && S_ISREG(status.st_mode))
            listing.files.push_back(name);  // a link to a file is read; a link to a folder is not entered
    }
    const int error = errno;
    closedir(folder);
    return error;
}
