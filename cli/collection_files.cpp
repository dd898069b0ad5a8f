// A folder walked for the cartridges and archives it holds.
#include "cli/collection_files.h"
#include "io/archive_reader.h"
#include "io/console.h"
#include "io/file_io.h"
#include "io/folder_walk.h"

void add_collection_files(const std::string& path, std::vector<std::string>& files,
                          std::vector<std::pair<std::string, std::string>>* unreadable)
{
    if (!is_folder(path.c_str())) {
        files.push_back(path);
        return;
    }
    std::vector<std::string> below;
    std::vector<std::pair<std::string, int>> not_listed;
    walk_folder(path, below, not_listed);
    for (const auto& [folder, error] : not_listed) {
        char reason[ERROR_TEXT_BUFFER];
        const std::string text = std::string("cannot read: ") + system_error_text(error, reason);
        print_text(stderr, "%s: %s\n", folder.c_str(), text.c_str());
        if (unreadable)
            unreadable->push_back({folder, text});
    }
    for (const std::string& file : below)
        if (member_is_cartridge(file) || archive_kind(file.c_str()) != ARCHIVE_NONE)
            files.push_back(file);
}
