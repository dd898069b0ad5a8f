// The recent cartridges: newest first, one entry a file in any letter case, ten at most,
// and menu items whose number is their key and whose path shows every "&".
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "ui/main/recent_files_model.h"

namespace {

TEST(RecentFiles, newest_first_each_file_once_ten_at_most)
{
    std::vector<std::string> recent;
    for (int i = 0; i < 12; ++i)
        add_recent_file(recent, "C:\\carts\\c" + std::to_string(i) + ".mdr");
    ASSERT_EQ(recent.size(), 10u);
    EXPECT_EQ(recent.front(), "C:\\carts\\c11.mdr");
    EXPECT_EQ(recent.back(), "C:\\carts\\c2.mdr") << "the two oldest went";

    add_recent_file(recent, "c:\\CARTS\\C5.MDR");  // the same file, spelt otherwise
    EXPECT_EQ(recent.size(), 10u);
    EXPECT_EQ(recent.front(), "c:\\CARTS\\C5.MDR") << "as it was opened this time";
    EXPECT_EQ(std::count(recent.begin(), recent.end(), "C:\\carts\\c5.mdr"), 0);

    remove_recent_file(recent, "C:\\carts\\C7.mdr");
    EXPECT_EQ(recent.size(), 9u);
    remove_recent_file(recent, "C:\\nowhere.mdr");
    EXPECT_EQ(recent.size(), 9u);
}

TEST(RecentFiles, menu_items_are_numbered_for_their_keys)
{
    struct Case {
        int index;
        const char* path;
        const char* item;
    };
    const Case cases[] = {
        {0, "C:\\a.mdr", "&1 C:\\a.mdr"},
        {8, "C:\\i.mdr", "&9 C:\\i.mdr"},
        {9, "C:\\j.mdr", "1&0 C:\\j.mdr"},
        {1, "C:\\Tom & Jerry\\t&j.mdr", "&2 C:\\Tom && Jerry\\t&&j.mdr"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(recent_file_item(c.index, c.path), c.item);
    EXPECT_EQ(recent_file_setting(0), "Recent1");
    EXPECT_EQ(recent_file_setting(9), "Recent10");
}

}  // namespace
