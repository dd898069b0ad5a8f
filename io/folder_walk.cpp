// Depth-first walk over list_folder, which each platform supplies.
#include "io/folder_walk.h"
#include "io/file_patterns.h"

void walk_folder(const std::string& folder, std::vector<std::string>& files,
                 std::vector<std::pair<std::string, int>>& unreadable)
{
    FolderListing listing;
    if (int error = list_folder(folder.c_str(), listing)) {
        unreadable.push_back({folder, error});
        return;
    }
    sort_file_names(listing.files);
    sort_file_names(listing.folders);
    const std::string prefix = folder.empty() || folder.back() == '/' || folder.back() == '\\' ? folder : folder + "/";
    for (const std::string& name : listing.files)
        files.push_back(prefix + name);
    for (const std::string& name : listing.folders)
        walk_folder(prefix + name, files, unreadable);
}
