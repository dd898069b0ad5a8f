// The recent cartridges' list and its menu texts.
#include "ui/main/recent_files_model.h"
#include <algorithm>
#include "text/ascii_case.h"

void add_recent_file(std::vector<std::string>& recent, const std::string& path)
{
    remove_recent_file(recent, path);
    recent.insert(recent.begin(), path);
    if (recent.size() > size_t(RECENT_FILES_MAX))
        recent.resize(size_t(RECENT_FILES_MAX));
}

void remove_recent_file(std::vector<std::string>& recent, const std::string& path)
{
    recent.erase(std::remove_if(recent.begin(), recent.end(), [&](const std::string& p) { return same_ignoring_case(p, path); }),
                 recent.end());
}

std::string recent_file_item(int index, const std::string& path)
{
    // A menu takes & as the mark of its key: the path's own are doubled.
    std::string shown;
    for (char c : path)
        shown += c == '&' ? std::string("&&") : std::string(1, c);
    const std::string number = index < 9 ? "&" + std::to_string(index + 1) : "1&0";
    return number + " " + shown;
}

std::string recent_file_setting(int index)
{
    return "Recent" + std::to_string(index + 1);
}
