// Walking a collection's folders: every file below, in order, folders
// reached through a link left out so that a walk never loops.
#include <gtest/gtest.h>
#include <filesystem>
#include "io/folder_walk.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_files.h"

namespace {

TEST(FolderWalk, EveryFileBelowInOrderAndNoLinkedFolderEntered)
{
    TempFolder top;
    namespace fs = std::filesystem;
    fs::create_directories(top.path / "b" / "deep");
    fs::create_directories(top.path / "A");
    for (const char* name : {"z.mdr", "a.mdr", "b/x.zip", "b/deep/y.mdr.gz", "A/c.mdr"})
        write_whole_file(top / name, {1});
    // A link back up to the top would make the walk go round for ever.
    std::error_code refused;
    fs::create_directory_symlink(top.path, top.path / "b" / "loop", refused);

    std::vector<std::string> files;
    std::vector<std::pair<std::string, int>> unreadable;
    const std::string root = top / "";
    walk_folder(root, files, unreadable);
    EXPECT_TRUE(unreadable.empty());
    std::vector<std::string> relative;
    for (const std::string& f : files)
        relative.push_back(f.substr(root.size()));
    EXPECT_EQ(relative, (std::vector<std::string>{"a.mdr", "z.mdr", "A/c.mdr", "b/x.zip", "b/deep/y.mdr.gz"}));
    EXPECT_TRUE(is_folder((top / "b").c_str()));
    EXPECT_FALSE(is_folder((top / "a.mdr").c_str()));
    if (!refused) {
        EXPECT_FALSE(is_folder((top / "b/loop").c_str()));
    }

    files.clear();
    walk_folder(top / "missing", files, unreadable);
    EXPECT_TRUE(files.empty());
    ASSERT_EQ(unreadable.size(), 1u);
    EXPECT_NE(unreadable[0].second, 0);
}

}  // namespace
