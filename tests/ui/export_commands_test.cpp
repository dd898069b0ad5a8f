// The three export buttons of the main dialog: which files they are offered
// for, the files they write through the real save dialog, and their failures.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "export/file_export.h"
#include "export/tap_export.h"
#include "resources/resource_ids.h"
#include "tests/cli_win32/cli_win32_run.h"
#include "tests/support/cartridge_builder.h"
#include "tests/support/export_streams.h"
#include "tests/ui/ui_test_support.h"
#include "ui/main/image_file.h"
#include "ui/main/program_state.h"

namespace {

class ExportTest : public MainDialogTest {};

void load_sample(const char* name)
{
    std::string path = sample_path(name);
    open_image_path(path.c_str());
    paint_now(main_window.main_dialog);
}

// Selects a file as the user does: a click on its row, then the map's paint.
void select_file(int file)
{
    HWND list = main_window.catalogue_list;
    int row = list_row_of(list, file);
    ASSERT_GE(row, 0);
    RECT r = {};
    r.left = LVIR_BOUNDS;
    SendMessageA(list, LVM_GETITEMRECT, WPARAM(row), LPARAM(&r));
    click(list, r.left + 60, (r.top + r.bottom) / 2);
    paint_now(main_window.main_dialog);
    ASSERT_EQ(selection.selected_file, file);
}

int file_named(const char* name)
{
    char text[NAME_TEXT_BUFFER];
    char padded[11] = "          ";
    memcpy(padded, name, strlen(name));
    for (int k = 0; k < catalogue.file_count; ++k)
        if (std::string(format_spectrum_name(file_name(sector_at(cartridge_image, first_sector(catalogue, k))), text)) ==
            padded)
            return k;
    ADD_FAILURE() << name << " not in the catalogue";
    return -1;
}

bool enabled(int id) { return IsWindowEnabled(control(id)) != 0; }

void press(int id)
{
    SendMessageA(control(id), BM_CLICK, 0, 0);
    pump_messages();
}

TEST_F(ExportTest, buttons_follow_the_selected_file)
{
    load_sample("healthy.mdr");
    EXPECT_FALSE(enabled(IDC_SAVE_FILE));
    EXPECT_FALSE(enabled(IDC_SAVE_PAYLOAD));
    EXPECT_FALSE(enabled(IDC_SAVE_TAP));
    struct Case {
        const char* name;
        bool payload;
    } cases[] = {{"demo", true}, {"screen", true}, {"log", false}, {"scores", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        select_file(file_named(c.name));
        EXPECT_TRUE(enabled(IDC_SAVE_FILE));
        EXPECT_EQ(enabled(IDC_SAVE_PAYLOAD), c.payload);
        EXPECT_EQ(enabled(IDC_SAVE_TAP), c.payload);
    }
}

TEST_F(ExportTest, each_button_writes_its_stream_byte_for_byte)
{
    struct Case {
        const char* sample;
        const char* file;
        int button;
        const char* destination;
        const char* written;  // the name the dialog gives it
        bool cut;             // a damaged file's TAP, whose box says what its header gives
    } cases[] = {
        {"healthy.mdr", "screen", IDC_SAVE_FILE, "screen.raw", "screen.raw", false},
        {"healthy.mdr", "screen", IDC_SAVE_PAYLOAD, "screen.scr", "screen.scr", false},
        {"healthy.mdr", "screen", IDC_SAVE_TAP, "screen", "screen.tap", false},
        {"healthy.mdr", "demo", IDC_SAVE_TAP, "demo.tap", "demo.tap", false},
        {"healthy.mdr", "log", IDC_SAVE_FILE, "log.txt", "log.txt", false},
        {"damaged.mdr", "toolong", IDC_SAVE_FILE, "toolong", "toolong", false},
        {"damaged.mdr", "gap", IDC_SAVE_TAP, "gap.tap", "gap.tap", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sample) + " " + c.file + " -> " + c.destination);
        start_dialog_script();
        load_sample(c.sample);
        int file = file_named(c.file);
        select_file(file);
        ASSERT_TRUE(enabled(c.button));
        std::string folder = test_folder();
        answer_file_dialog(folder + "\\" + c.destination);
        if (c.cut)
            answer_message_box();
        press(c.button);
        expect_script_done();
        std::vector<uint8_t> expected = c.button == IDC_SAVE_TAP ? tap_stream(cartridge_image, catalogue, file)
                                          : export_stream(cartridge_image, catalogue, file, c.button == IDC_SAVE_FILE ? EXPORT_FORM_RAW : EXPORT_FORM_PAYLOAD);
        EXPECT_EQ(read_file_bytes(folder + "\\" + c.written), expected);
        EXPECT_EQ(files_in(folder).size(), 1u);
        EXPECT_FALSE(image_modified) << "an export changes nothing in memory";
    }
}

// A damaged file's TAP from the window is the command line's, byte for byte:
// its header gives the bytes written. A box after saving says what was cut, in
// the command line's words; a damaged file whose header holds shows none.
TEST_F(ExportTest, a_damaged_files_tap_is_the_command_lines_and_a_box_says_what_was_cut)
{
    struct Case {
        const char* file;
        const char* number;  // as the command line takes it
        const char* cut;     // the box's text; null for no box
    } cases[] = {
        {"gap", "#2", "The file is damaged. The TAP's header describes the bytes written: "
                      "header says 1200 bytes; 503 written."},
        {"toolong", "#8", "The file is damaged. The TAP's header describes the bytes written: "
                          "header says 700 bytes; 1015 written."},
        {"noflag", "#6", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        start_dialog_script();
        load_sample("damaged.mdr");
        select_file(file_named(c.file));
        ASSERT_TRUE(enabled(IDC_SAVE_TAP));
        std::string folder = test_folder();
        answer_file_dialog(folder + "\\window.tap");
        if (c.cut)
            answer_message_box();
        press(IDC_SAVE_TAP);
        expect_script_done();
        ASSERT_EQ(seen_dialogs().size(), c.cut ? 2u : 1u);
        if (c.cut) {
            const SeenDialog& box = seen_dialogs()[1];
            EXPECT_EQ(box.kind, DIALOG_MESSAGE_BOX);
            EXPECT_EQ(box.text, c.cut);
            EXPECT_EQ(box.caption, "Loopcart");
            EXPECT_EQ(box.icon, UINT(MB_ICONWARNING));
            EXPECT_EQ(box.owner, main_window.main_dialog);
        }

        CliRun cli = run_cli(L"export \"" + widened(sample_path("damaged.mdr")) + L"\" " + widened(c.number) +
                                 L" --damaged -o cli.tap",
                             widened(folder));
        ASSERT_EQ(cli.status, 1u) << cli.err;
        std::vector<uint8_t> written = read_file_bytes(folder + "\\window.tap");
        EXPECT_FALSE(written.empty());
        EXPECT_EQ(written, read_file_bytes(folder + "\\cli.tap"));
        // The command line's line on the cut ends in the box's words.
        const std::string said = " in the TAP: ";
        size_t at = cli.err.find(said);
        if (c.cut) {
            ASSERT_NE(at, std::string::npos) << cli.err;
            std::string words = cli.err.substr(at + said.size());
            EXPECT_EQ(std::string(c.cut).substr(std::string(c.cut).find("header says")),
                      words.substr(0, words.find('\n')) + ".");
        } else {
            EXPECT_EQ(at, std::string::npos) << cli.err;
        }
    }
}

TEST_F(ExportTest, the_tap_dialog_offers_tap_files)
{
    load_sample("healthy.mdr");
    select_file(file_named("demo"));
    cancel_file_dialog();
    press(IDC_SAVE_TAP);
    ASSERT_EQ(seen_dialogs().size(), 1u);
    EXPECT_NE(seen_dialogs()[0].file_type.find("TAP files"), std::string::npos) << seen_dialogs()[0].file_type;
    EXPECT_EQ(seen_dialogs()[0].file_name, "demo.tap") << "the entry's name";
    expect_script_done();
}

TEST_F(ExportTest, a_failed_export_keeps_the_file_it_was_to_replace)
{
    for (int button : {IDC_SAVE_FILE, IDC_SAVE_PAYLOAD, IDC_SAVE_TAP}) {
        for (const SaveFailure& c : SAVE_FAILURES) {
            SCOPED_TRACE(std::string(c.name) + " button " + std::to_string(button));
            start_dialog_script();
            load_sample("healthy.mdr");
            select_file(file_named("screen"));
            std::string folder = test_folder();
            std::string path = folder + "\\old.bin";
            const std::vector<uint8_t> old_bytes = {1, 2, 3, 4, 5};
            ASSERT_TRUE(write_file_bytes(path, old_bytes));
            {
                HeldFile holder(path, c.holder_sharing);
                ASSERT_TRUE(holder.held());
                answer_file_dialog(path);
                answer_message_box(IDYES);  // replace it?
                answer_message_box();
                press(button);
            }
            ASSERT_EQ(seen_dialogs().size(), 3u);
            const SeenDialog& box = seen_dialogs()[2];
            EXPECT_EQ(box.kind, DIALOG_MESSAGE_BOX);
            EXPECT_EQ(box.text, c.text ? c.text : path);
            EXPECT_EQ(box.caption, c.caption ? c.caption : "Error");
            EXPECT_EQ(box.icon, UINT(MB_ICONERROR));
            EXPECT_EQ(box.owner, main_window.main_dialog);
            EXPECT_EQ(read_file_bytes(path), old_bytes);
            EXPECT_EQ(files_in(folder).size(), 1u) << "no temporary file is left";
            expect_script_done();
        }
    }
}

// 70,000 bytes after the FileHeader: more than a TAP block's 16-bit length can
// say. The TAP command refuses with a box that says why and which exports still
// work, before any dialog; "Save file payload..." writes it whole.
TEST_F(ExportTest, a_file_too_big_for_a_tap_is_refused_with_a_box)
{
    static CartridgeImage big;
    build_file_too_big_for_tap(big);
    std::string folder = test_folder();
    std::string path = folder + "\\big.mdr";
    ASSERT_TRUE(write_file_bytes(path, mdr_bytes(big)));
    start_dialog_script();
    open_image_path(path.c_str());
    paint_now(main_window.main_dialog);
    select_file(file_named("big"));
    ASSERT_TRUE(enabled(IDC_SAVE_TAP));
    answer_message_box();
    press(IDC_SAVE_TAP);
    ASSERT_EQ(seen_dialogs().size(), 1u);
    const SeenDialog& box = seen_dialogs()[0];
    EXPECT_EQ(box.kind, DIALOG_MESSAGE_BOX);
    EXPECT_EQ(box.text, "The file holds 70000 bytes after its header: more than a TAP block can hold (65533).\n\n"
                        "\"Save file...\" still writes it as stored, and \"Save file payload...\" its data alone.");
    EXPECT_EQ(box.icon, UINT(MB_ICONERROR));
    EXPECT_EQ(box.owner, main_window.main_dialog);
    expect_script_done();
    EXPECT_EQ(files_in(folder), std::vector<std::string>{"big.mdr"});

    struct Case { const char* file; int button; std::vector<uint8_t> bytes; };
    const Case cases[] = {
        {"big", IDC_SAVE_PAYLOAD, export_stream(cartridge_image, catalogue, file_named("big"), EXPORT_FORM_PAYLOAD)},
        {"small", IDC_SAVE_TAP, tap_stream(cartridge_image, catalogue, file_named("small"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        start_dialog_script();
        select_file(file_named(c.file));
        std::string written = folder + "\\" + c.file + ".out";
        answer_file_dialog(written);
        press(c.button);
        expect_script_done();
        EXPECT_EQ(read_file_bytes(written), c.bytes);
    }
    EXPECT_EQ(read_file_bytes(folder + "\\big.out").size(), size_t(BIG_PAYLOAD));
}

}  // namespace

// Each dialog starts with the entry's name as the command line's export names its file:
// safe on every system, and for a TAP with its extension.
TEST_F(ExportTest, each_dialog_suggests_the_entrys_name)
{
    // A CODE file of 10 bytes after its FileHeader, under names no system takes as they are.
    auto image = std::make_unique<CartridgeImage>();
    format_cartridge(*image, 10, "AWKWARD");
    uint8_t contents[19] = {3, 10, 0, 0, 0x80, 0, 0};
    const int first[] = {1};
    const int second[] = {3};
    write_file(*image, first, "a/b:c", true, contents, int(sizeof contents));
    write_file(*image, second, "con", true, contents, int(sizeof contents));
    std::string awkward = test_folder() + "\\awkward.mdr";
    ASSERT_TRUE(write_file_bytes(awkward, mdr_bytes(*image)));

    struct Case {
        const char* cartridge;  // a sample, or empty for the one above
        const char* file;
        int button;
        const char* suggested;
    } cases[] = {
        {"healthy.mdr", "demo", IDC_SAVE_FILE, "demo"},
        {"healthy.mdr", "screen", IDC_SAVE_PAYLOAD, "screen"},
        {"healthy.mdr", "screen", IDC_SAVE_TAP, "screen.tap"},
        {"", "a/b:c", IDC_SAVE_FILE, "a_b_c"},
        {"", "a/b:c", IDC_SAVE_TAP, "a_b_c.tap"},
        {"", "con", IDC_SAVE_PAYLOAD, "con_"},
        {"", "con", IDC_SAVE_TAP, "con_.tap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " button " + std::to_string(c.button));
        start_dialog_script();
        if (c.cartridge[0] != '\0') {
            load_sample(c.cartridge);
        } else {
            open_image_path(awkward.c_str());
            paint_now(main_window.main_dialog);
        }
        select_file(file_named(c.file));
        cancel_file_dialog();
        press(c.button);
        ASSERT_EQ(seen_dialogs().size(), 1u);
        EXPECT_EQ(seen_dialogs()[0].file_name, c.suggested);
        expect_script_done();
    }
}

TEST_F(ExportTest, the_three_exports_write_into_a_greek_or_japanese_folder)
{
    load_sample("healthy.mdr");
    int file = file_named("screen");
    select_file(file);
    struct Case {
        int button;
        const char* name;
        std::vector<uint8_t> expected;
    } cases[] = {
        {IDC_SAVE_FILE, "screen.raw", export_stream(cartridge_image, catalogue, file, EXPORT_FORM_RAW)},
        {IDC_SAVE_PAYLOAD, "screen.scr", export_stream(cartridge_image, catalogue, file, EXPORT_FORM_PAYLOAD)},
        {IDC_SAVE_TAP, "screen.tap", tap_stream(cartridge_image, catalogue, file)},
    };
    for (const char* name : FOREIGN_FOLDERS) {
        std::string folder = foreign_folder(name);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + " " + c.name);
            start_dialog_script();
            answer_file_dialog(folder + "\\" + c.name);
            press(c.button);
            expect_script_done();
            EXPECT_EQ(read_file_bytes(folder + "\\" + c.name), c.expected);
        }
        EXPECT_EQ(files_in(folder).size(), 3u);
    }
}
