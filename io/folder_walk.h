// The files under a folder, for the commands that take a whole collection.
// Folders reached through a link (a symbolic link, a junction) are not
// entered: a walk never leaves the tree it was given or goes round a loop.
#pragma once
#include <string>
#include <vector>

// What one folder holds: its files and its folders, each by name, with the
// links to folders left out.
struct FolderListing {
    std::vector<std::string> files;
    std::vector<std::string> folders;
};

// Whether `path` is a folder (not a link to one).
bool is_folder(const char* path);
// One folder's names, or the system's error (0 when listed).
int list_folder(const char* path, FolderListing& listing);

// Every file under `folder`, its folders walked depth first, names in the
// order of `dir /on` within each folder; a path joined with '/'. Folders that
// cannot be listed are named in `unreadable` with the system's error.
void walk_folder(const std::string& folder, std::vector<std::string>& files,
                 std::vector<std::pair<std::string, int>>& unreadable);
