// The question before "Open...", a dropped file or closing the window throws away an image
// with unsaved changes: each command with each answer, a failed save among them; Yes
// writes the file the question names, and asks for a name only when there is none.
#include <windows.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "resources/resource_ids.h"
#include "tests/support/cartridge_builder.h"
#include "tests/ui/ui_test_support.h"
#include "ui/main/image_file.h"
#include "ui/main/program_state.h"

namespace {

enum Command { OPEN, DROP, CLOSE };
enum Answer { YES_SAVED, YES_SAVE_CANCELLED, YES_SAVE_FAILED, NO, CANCEL, NOT_ASKED };

const char* command_name(Command c)
{
    return c == OPEN ? "Open..." : c == DROP ? "a dropped file" : "closing";
}

std::vector<uint8_t> cartridge_named(const char* name, int sectors)
{
    auto image = std::make_unique<CartridgeImage>();
    format_cartridge(*image, sectors, name);
    write_record(*image, 1, "kept", RECORD_FLAG_FILE | RECORD_FLAG_EOF, 0, 40);
    return mdr_bytes(*image);
}

struct Files {
    std::string folder;
    std::string loaded;  // the image in the window, then changed; where a Yes saves to
    std::string other;   // what the command would open instead
    std::string saved;   // where a Yes about an untitled image saves to
};

Files make_files()
{
    Files f;
    f.folder = test_folder();
    f.loaded = f.folder + "\\loaded.mdr";
    f.other = f.folder + "\\other.mdr";
    f.saved = f.folder + "\\saved.mdr";
    EXPECT_TRUE(write_file_bytes(f.loaded, cartridge_named("LOADED", 6)));
    EXPECT_TRUE(write_file_bytes(f.other, cartridge_named("OTHER", 4)));
    return f;
}

// What the user answers, as a script: the question, then whatever the answer leads to.
void script_answer(Answer answer)
{
    switch (answer) {
    case YES_SAVED:
        answer_message_box(IDYES);
        break;
    case YES_SAVE_CANCELLED:
        answer_message_box(IDYES);
        cancel_file_dialog();
        break;
    case YES_SAVE_FAILED:
        answer_message_box(IDYES);
        answer_message_box(IDOK);  // "Error: cannot open file for saving!"
        break;
    case NO:
        answer_message_box(IDNO);
        break;
    case CANCEL:
        answer_message_box(IDCANCEL);
        break;
    case NOT_ASKED:
        break;
    }
}

// Runs the command; true when it went on (the other file loaded, or the quit posted).
bool run_command(Command command, const Files& f)
{
    switch (command) {
    case OPEN:
        click(control(IDC_OPEN), 5, 5);
        break;
    case DROP:
        SendMessageA(main_window.main_dialog, WM_DROPFILES, WPARAM(make_drop({f.other})), 0);
        break;
    case CLOSE: {
        SendMessageA(main_window.main_dialog, WM_CLOSE, 0, 0);
        MSG quit;
        return PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
    }
    }
    pump_messages();
    return window_text(main_window.path_label) == f.other;
}

bool goes_on(Answer answer)
{
    return answer == YES_SAVED || answer == NO || answer == NOT_ASKED;
}

}  // namespace

class UnsavedChangesTest : public MainDialogTest {};

TEST_F(UnsavedChangesTest, each_command_asks_first_and_each_answer_does_what_it_says)
{
    for (Command command : {OPEN, DROP, CLOSE}) {
        for (Answer answer : {YES_SAVED, YES_SAVE_FAILED, NO, CANCEL}) {
            SCOPED_TRACE(std::string(command_name(command)) + ", answer " + std::to_string(answer));
            start_dialog_script();
            recreate_main_dialog();
            Files f = make_files();
            open_image_path(f.loaded.c_str());
            click(main_window.write_protected_label, 3, 3);  // the unsaved change
            ASSERT_TRUE(image_modified);
            const std::vector<uint8_t> changed = image_bytes();
            const std::vector<uint8_t> on_disk = read_file_bytes(f.loaded);

            script_answer(answer);
            if (command == OPEN && goes_on(answer))
                answer_file_dialog(f.other);
            // Another program holding the file makes the save fail.
            std::unique_ptr<HeldFile> holder;
            if (answer == YES_SAVE_FAILED)
                holder = std::make_unique<HeldFile>(f.loaded, 0);
            bool went_on = run_command(command, f);
            holder.reset();

            ASSERT_FALSE(seen_dialogs().empty());
            const SeenDialog& question = seen_dialogs()[0];
            EXPECT_EQ(question.kind, DIALOG_MESSAGE_BOX);
            EXPECT_EQ(question.text, "Save changes to " + f.loaded + "?");
            EXPECT_EQ(question.caption, "Loopcart");
            EXPECT_EQ(question.icon, UINT(MB_ICONWARNING));
            EXPECT_EQ(question.owner, main_window.main_dialog);
            EXPECT_EQ(question.buttons, (std::vector<int>{IDYES, IDNO, IDCANCEL}));
            expect_script_done();

            EXPECT_EQ(went_on, goes_on(answer));
            // Yes writes the file the question names: the only file dialog is "Open..."'s own.
            size_t file_dialogs = 0;
            for (const SeenDialog& d : seen_dialogs())
                file_dialogs += d.kind == DIALOG_FILE;
            EXPECT_EQ(file_dialogs, command == OPEN && goes_on(answer) ? 1u : 0u);
            EXPECT_EQ(read_file_bytes(f.loaded), answer == YES_SAVED ? changed : on_disk);
            EXPECT_FALSE(file_exists(f.saved));
            EXPECT_EQ(files_in(f.folder).size(), 2u) << "no temporary is left beside them";
            if (!went_on) {
                // Nothing was thrown away: the changed image, still unsaved, stays in the window.
                EXPECT_EQ(image_bytes(), changed);
                EXPECT_TRUE(image_modified);
                EXPECT_EQ(window_text(main_window.path_label), f.loaded);
            }
        }
    }
}

TEST_F(UnsavedChangesTest, an_unchanged_image_is_never_asked_about)
{
    for (Command command : {OPEN, DROP, CLOSE}) {
        SCOPED_TRACE(command_name(command));
        start_dialog_script();
        recreate_main_dialog();
        Files f = make_files();
        open_image_path(f.loaded.c_str());
        ASSERT_FALSE(image_modified);
        if (command == OPEN)
            answer_file_dialog(f.other);
        EXPECT_TRUE(run_command(command, f));
        expect_script_done();
        for (const SeenDialog& d : seen_dialogs())
            EXPECT_NE(d.kind, DIALOG_MESSAGE_BOX) << d.text;
    }
}

// Before any load the question has no file to name: Yes asks for one.
TEST_F(UnsavedChangesTest, a_change_to_no_loaded_file_asks_about_untitled)
{
    for (Answer answer : {CANCEL, YES_SAVE_CANCELLED, YES_SAVED}) {
        SCOPED_TRACE(answer);
        start_dialog_script();
        recreate_main_dialog();
        click(main_window.write_protected_label, 3, 3);
        ASSERT_TRUE(image_modified);
        Files f = make_files();
        script_answer(answer);
        if (answer == YES_SAVED)
            answer_file_dialog(f.saved);
        EXPECT_EQ(run_command(CLOSE, f), answer == YES_SAVED);
        expect_script_done();
        ASSERT_GE(seen_dialogs().size(), 1u);
        EXPECT_EQ(seen_dialogs()[0].text, "Save changes to Untitled?");
        EXPECT_EQ(file_exists(f.saved), answer == YES_SAVED);
    }
}
