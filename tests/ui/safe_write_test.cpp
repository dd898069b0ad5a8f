// The safe-write helper on real files: blocks written in order, the
// destination replaced only by a complete file, and every failure leaving the
// old file as it was, no temporary file behind, and its one message box.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tests/ui/ui_test_support.h"
#include "ui/main/program_state.h"
#include "ui/win32/safe_write.h"

namespace {

const std::vector<uint8_t> OLD_BYTES = {'o', 'l', 'd'};

void expect_box(const std::string& text, const std::string& caption)
{
    ASSERT_EQ(seen_dialogs().size(), 1u);
    const SeenDialog& d = seen_dialogs()[0];
    EXPECT_EQ(d.kind, DIALOG_MESSAGE_BOX);
    EXPECT_EQ(d.text, text);
    EXPECT_EQ(d.caption, caption);
    EXPECT_EQ(d.icon, UINT(MB_ICONERROR));
    EXPECT_EQ(d.owner, main_window.main_dialog);
}

}  // namespace

using SafeWriteTest = MainDialogTest;

TEST_F(SafeWriteTest, blocks_land_in_order_in_a_new_file)
{
    std::string folder = test_folder();
    std::string path = folder + "\\new.bin";
    SafeWrite write;
    ASSERT_TRUE(begin_safe_write(write, path.c_str(), main_window.main_dialog));
    EXPECT_FALSE(file_exists(path)) << "nothing is in place before the commit";
    ASSERT_TRUE(write_safe_block(write, "abc", 3));
    ASSERT_TRUE(write_safe_block(write, "", 0));
    ASSERT_TRUE(write_safe_block(write, "defg", 4));
    ASSERT_TRUE(commit_safe_write(write));
    EXPECT_EQ(read_file_bytes(path), (std::vector<uint8_t>{'a', 'b', 'c', 'd', 'e', 'f', 'g'}));
    EXPECT_EQ(files_in(folder), std::vector<std::string>{"new.bin"});
    EXPECT_TRUE(seen_dialogs().empty());
}

TEST_F(SafeWriteTest, a_commit_replaces_an_existing_file)
{
    std::string folder = test_folder();
    std::string path = folder + "\\old.bin";
    ASSERT_TRUE(write_file_bytes(path, std::vector<uint8_t>(1000, 7)));
    SafeWrite write;
    ASSERT_TRUE(begin_safe_write(write, path.c_str(), main_window.main_dialog));
    ASSERT_TRUE(write_safe_block(write, "xy", 2));
    EXPECT_EQ(read_file_bytes(path).size(), 1000u) << "the old file stays whole while writing";
    ASSERT_TRUE(commit_safe_write(write));
    EXPECT_EQ(read_file_bytes(path), (std::vector<uint8_t>{'x', 'y'}));
    EXPECT_EQ(files_in(folder), std::vector<std::string>{"old.bin"});
}

TEST_F(SafeWriteTest, abandoning_leaves_the_old_file_and_says_nothing)
{
    std::string folder = test_folder();
    std::string path = folder + "\\old.bin";
    ASSERT_TRUE(write_file_bytes(path, OLD_BYTES));
    SafeWrite write;
    ASSERT_TRUE(begin_safe_write(write, path.c_str(), main_window.main_dialog));
    ASSERT_TRUE(write_safe_block(write, "new", 3));
    abandon_safe_write(write);
    abandon_safe_write(write);  // a second time does nothing
    EXPECT_EQ(read_file_bytes(path), OLD_BYTES);
    EXPECT_EQ(files_in(folder), std::vector<std::string>{"old.bin"});
    EXPECT_TRUE(seen_dialogs().empty());
}

TEST_F(SafeWriteTest, a_destination_that_cannot_be_created_is_reported_with_its_path)
{
    std::string folder = test_folder();
    struct Case {
        const char* name;
        std::string path;
        bool hold;  // held open without sharing by another program
    };
    const Case cases[] = {
        {"missing folder", folder + "\\no folder\\x.bin", false},
        {"file held without sharing", folder + "\\held.bin", true},
        {"a folder", folder, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_dialog_script();
        if (c.hold) {
            ASSERT_TRUE(write_file_bytes(c.path, OLD_BYTES));
        }
        {
            HeldFile holder(c.path, 0);
            ASSERT_EQ(holder.held(), c.hold);
            const std::vector<std::string> files_before = files_in(folder);
            answer_message_box();
            SafeWrite write;
            EXPECT_FALSE(begin_safe_write(write, c.path.c_str(), main_window.main_dialog));
            EXPECT_EQ(write.file.handle, -1);
            expect_box(c.path, "Error: cannot open file for saving!");
            EXPECT_EQ(files_in(folder), files_before) << "no temporary file is left";
        }
        if (c.hold) {
            EXPECT_EQ(read_file_bytes(c.path), OLD_BYTES);
        }
        expect_script_done();
    }
}

TEST_F(SafeWriteTest, a_failed_write_removes_the_temporary_file)
{
    std::string folder = test_folder();
    std::string path = folder + "\\old.bin";
    ASSERT_TRUE(write_file_bytes(path, OLD_BYTES));
    SafeWrite write;
    ASSERT_TRUE(begin_safe_write(write, path.c_str(), main_window.main_dialog));
    ASSERT_TRUE(write_safe_block(write, "first", 5));
    // The temporary file's handle swapped for one that may only read, so the
    // next WriteFile really fails, as on a full disk.
    CloseHandle(HANDLE(write.file.handle));
    wchar_t temporary[MAX_PATH];
    MultiByteToWideChar(CP_UTF8, 0, write.file.temporary, -1, temporary, MAX_PATH);
    HANDLE read_only = CreateFileW(temporary, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(read_only, INVALID_HANDLE_VALUE);
    write.file.handle = intptr_t(read_only);
    answer_message_box();
    EXPECT_FALSE(write_safe_block(write, "second", 6));
    expect_box("Cannot write to file!", "Error");
    EXPECT_EQ(write.file.handle, -1);
    EXPECT_EQ(read_file_bytes(path), OLD_BYTES);
    EXPECT_EQ(files_in(folder), std::vector<std::string>{"old.bin"});
}

TEST_F(SafeWriteTest, a_failed_replacement_keeps_the_old_file)
{
    std::string folder = test_folder();
    std::string path = folder + "\\old.bin";
    ASSERT_TRUE(write_file_bytes(path, OLD_BYTES));
    SafeWrite write;
    ASSERT_TRUE(begin_safe_write(write, path.c_str(), main_window.main_dialog));
    ASSERT_TRUE(write_safe_block(write, "new", 3));
    {
        // Another program opens the old file meanwhile and does not let it be replaced.
        HeldFile holder(path, FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(holder.held());
        answer_message_box();
        EXPECT_FALSE(commit_safe_write(write));
    }
    expect_box("Cannot write to file!", "Error");
    EXPECT_EQ(read_file_bytes(path), OLD_BYTES);
    EXPECT_EQ(files_in(folder), std::vector<std::string>{"old.bin"});
}
