// Loading and saving images through the real main dialog: "Open...", dropped
// files, every refusal and its message, "Save..." to real files read back, the
// "Write protected" toggle, and image_modified with the path label and "Save...".
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "resources/resource_ids.h"
#include "tests/support/cartridge_builder.h"
#include "tests/ui/ui_test_support.h"
#include "ui/main/command_line.h"
#include "ui/main/image_file.h"
#include "ui/main/program_state.h"
#include "ui/main/sector_map.h"
#include "ui/main/write_protect_command.h"
#include "ui/win32/message_boxes.h"
#include "ui/win32/safe_write.h"

namespace {

// A formatted cartridge with two one-record files, "alpha" (100 bytes) and
// the stream "beta" (7 bytes), written to `path`.
std::vector<uint8_t> two_file_cartridge(int sectors = 8, uint8_t write_protect = 0)
{
    auto image = std::make_unique<CartridgeImage>();
    format_cartridge(*image, sectors, "TWOFILES");
    write_record(*image, 1, "alpha", RECORD_FLAG_FILE | RECORD_FLAG_EOF, 0, 100);
    write_record(*image, 3, "beta", RECORD_FLAG_EOF, 0, 7);
    return mdr_bytes(*image, write_protect);
}

std::vector<uint8_t> formatted(int sectors, const char* name = "FORMATTED")
{
    auto image = std::make_unique<CartridgeImage>();
    format_cartridge(*image, sectors, name);
    return mdr_bytes(*image);
}

// two_file_cartridge() written to `path`, then loaded.
void load_two_files_from(const std::string& path)
{
    ASSERT_TRUE(write_file_bytes(path, two_file_cartridge()));
    open_image_path(path.c_str());
}

std::string write_test_file(const char* name, const std::vector<uint8_t>& bytes)
{
    std::string path = test_folder() + "\\" + name;
    EXPECT_TRUE(write_file_bytes(path, bytes)) << path;
    return path;
}

bool save_enabled()
{
    return IsWindowEnabled(main_window.save_button) != 0;
}

// Pixels of a label as the screen shows it after everything pending is painted.
Picture label_pixels(HWND label, RECT& area)
{
    paint_now(main_window.main_dialog);
    area = child_rect(main_window.main_dialog, label);
    return capture_window(main_window.main_dialog);
}

int red_pixels_of(HWND label)
{
    RECT area;
    Picture picture = label_pixels(label, area);
    return count_pixels(picture, area, is_red);
}

int dark_pixels_of(HWND label)
{
    RECT area;
    Picture picture = label_pixels(label, area);
    return count_pixels(picture, area, is_dark);
}

void select_row(int row)
{
    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(main_window.catalogue_list, LVM_SETITEMSTATE, WPARAM(row), LPARAM(&item));
}

// Everything a refused load must leave as it was.
struct Snapshot {
    std::vector<uint8_t> image;
    int sector_count;
    int file_count;
    Selection selection;
    bool image_modified;
    bool save_enabled;
    std::string path_label;
    std::string cartridge_label;
    std::vector<std::vector<std::string>> rows;
};

Snapshot take_snapshot()
{
    return {image_bytes(),
            cartridge_image.sector_count,
            catalogue.file_count,
            selection,
            image_modified,
            save_enabled(),
            window_text(main_window.path_label),
            window_text(main_window.cartridge_label),
            list_rows(main_window.catalogue_list)};
}

void expect_unchanged(const Snapshot& before)
{
    Snapshot now = take_snapshot();
    EXPECT_EQ(now.image, before.image);
    EXPECT_EQ(now.sector_count, before.sector_count);
    EXPECT_EQ(now.file_count, before.file_count);
    EXPECT_EQ(now.selection.selected_file, before.selection.selected_file);
    EXPECT_EQ(now.selection.selected_sector, before.selection.selected_sector);
    EXPECT_EQ(now.image_modified, before.image_modified);
    EXPECT_EQ(now.save_enabled, before.save_enabled);
    EXPECT_EQ(now.path_label, before.path_label);
    EXPECT_EQ(now.cartridge_label, before.cartridge_label);
    EXPECT_EQ(now.rows, before.rows);
}

void expect_message_box(const SeenDialog& d, const std::string& text, const std::string& caption, UINT icon)
{
    EXPECT_EQ(d.kind, DIALOG_MESSAGE_BOX);
    EXPECT_EQ(d.text, text);
    EXPECT_EQ(d.caption, caption);
    EXPECT_EQ(d.icon, icon);
    EXPECT_EQ(d.owner, main_window.main_dialog);
}

// Wine's caption for a box given none.
const std::string DEFAULT_CAPTION = "Error";

}  // namespace

using ImageFileTest = MainDialogTest;

// ---------------------------------------------------------------------------
// Loading

TEST_F(ImageFileTest, samples_load_with_their_name_and_entries)
{
    struct Sample {
        const char* file;
        int sectors;
        const char* label;
        int entries;
        uint8_t write_protect;
        const char* first_row[4];
    };
    const Sample samples[] = {
        {"healthy.mdr", 80, "DEMO      ", 6, 0, {" ", "F", "demo      ", "713"}},
        {"damaged.mdr", 60, "DAMAGED   ", 9, 0, {" ", "F", "intact    ", "709"}},
        {"full.mdr", 254, "FULL      ", 6, 0, {" ", "F", "loader    ", "166"}},
        {"crowded.mdr", 254, "CROWDED   ", 254, 0, {" ", "F", "c000      ", "29"}},
        {"protected.mdr", 24, "LOCKED    ", 2, 1, {" ", "F", "bars      ", "117"}},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.file);
        std::string path = sample_path(s.file);
        ASSERT_TRUE(file_exists(path)) << path;
        open_image_path(path.c_str());
        EXPECT_EQ(cartridge_image.sector_count, s.sectors);
        EXPECT_EQ(image_bytes(), read_file_bytes(path));
        EXPECT_EQ(write_protect(cartridge_image), s.write_protect);
        EXPECT_EQ(window_text(main_window.path_label), path);
        EXPECT_EQ(window_text(main_window.cartridge_label), s.label);
        auto rows = list_rows(main_window.catalogue_list);
        ASSERT_EQ(int(rows.size()), s.entries);
        for (int column = 0; column < 4; ++column) {
            if (s.first_row[column]) {
                EXPECT_EQ(rows[0][column], s.first_row[column]) << "column " << column;
            }
        }
        EXPECT_EQ(selection.selected_file, -1);
        EXPECT_EQ(selection.selected_sector, -1);
        EXPECT_FALSE(image_modified);
    }
}

TEST_F(ImageFileTest, empty_sample_reports_no_valid_header)
{
    answer_message_box();
    std::string path = sample_path("empty.mdr");
    open_image_path(path.c_str());
    ASSERT_EQ(seen_dialogs().size(), 1u);
    expect_message_box(seen_dialogs()[0], "All headers are corrupted!", "Information", MB_ICONINFORMATION);
    EXPECT_EQ(cartridge_image.sector_count, 0);
    EXPECT_EQ(window_text(main_window.path_label), path);
    EXPECT_EQ(window_text(main_window.cartridge_label), "");
    EXPECT_TRUE(list_rows(main_window.catalogue_list).empty());
}

// The window's paths are UTF-8; a name beyond ASCII reaches io/ and the label whole.
TEST_F(ImageFileTest, a_name_beyond_ascii_loads)
{
    std::string path = write_test_file("caf\xC3\xA9 \xC2\xA3.mdr", two_file_cartridge());
    open_image_path(path.c_str());
    EXPECT_TRUE(seen_dialogs().empty());
    EXPECT_EQ(image_bytes(), read_file_bytes(path));
    EXPECT_EQ(wide_window_text(main_window.path_label), widened(path));
    EXPECT_EQ(wide_window_text(main_window.main_dialog), L"caf\x00E9 \x00A3.mdr - Loopcart");
    EXPECT_EQ(int(list_rows(main_window.catalogue_list).size()), 2);
}

TEST_F(ImageFileTest, real_cartridges_load_whole)
{
    SKIP_WITHOUT_SHARED(SHARED);
    for (const char* name : {"zesarux-testmicrodrive.mdr", "pico-if1-test_image_32blk.mdr", "pico-if1-a1_180.mdr"}) {
        SCOPED_TRACE(name);
        std::string path = real_cartridge_path(name);
        std::vector<uint8_t> bytes = read_file_bytes(path);
        ASSERT_FALSE(bytes.empty()) << path;
        open_image_path(path.c_str());
        EXPECT_EQ(cartridge_image.sector_count, int((bytes.size() - 1) / SECTOR_SIZE));
        EXPECT_EQ(image_bytes(), bytes);
        EXPECT_EQ(int(list_rows(main_window.catalogue_list).size()), catalogue.file_count);
        ASSERT_GE(catalogue.name_sector, 0);
        char name_text_expected[NAME_TEXT_BUFFER];
        format_spectrum_name(cartridge_name(sector_at(cartridge_image, catalogue.name_sector)), name_text_expected);
        EXPECT_EQ(window_text(main_window.cartridge_label), name_text_expected);
    }
}

TEST_F(ImageFileTest, sizes_of_one_byte_and_of_whole_sectors_are_accepted)
{
    struct SizeCase {
        int sectors;
        size_t file_size;
    };
    for (const SizeCase& c : {SizeCase{1, 544}, SizeCase{2, 1087}, SizeCase{254, 137923}}) {
        SCOPED_TRACE(c.sectors);
        std::vector<uint8_t> bytes = formatted(c.sectors);
        ASSERT_EQ(bytes.size(), c.file_size);
        std::string path = write_test_file("sized.mdr", bytes);
        open_image_path(path.c_str());
        EXPECT_EQ(cartridge_image.sector_count, c.sectors);
        EXPECT_EQ(image_bytes(), bytes);
        EXPECT_EQ(window_text(main_window.cartridge_label), "FORMATTED ");
    }
    // One byte: an image of no sectors, with its path shown.
    answer_message_box();
    std::string path = write_test_file("one_byte.mdr", {0});
    open_image_path(path.c_str());
    EXPECT_EQ(cartridge_image.sector_count, 0);
    EXPECT_EQ(window_text(main_window.path_label), path);
    ASSERT_EQ(seen_dialogs().size(), 1u);
    EXPECT_EQ(seen_dialogs()[0].text, "All headers are corrupted!");
}

TEST_F(ImageFileTest, the_title_names_the_file_and_marks_unsaved_changes)
{
    EXPECT_EQ(window_text(main_window.main_dialog), "Loopcart");
    std::string first = write_test_file("first.mdr", two_file_cartridge());
    open_image_path(first.c_str());
    EXPECT_EQ(window_text(main_window.main_dialog), "first.mdr - Loopcart");
    toggle_write_protect();
    EXPECT_EQ(window_text(main_window.main_dialog), "*first.mdr - Loopcart");

    // A file that cannot be opened changes nothing, the title neither.
    answer_message_box();
    open_image_path((test_folder() + "\\missing.mdr").c_str());
    EXPECT_EQ(window_text(main_window.main_dialog), "*first.mdr - Loopcart");

    std::string second = write_test_file("second cart.mdr", formatted(5, "SECOND"));
    open_image_path(second.c_str());
    EXPECT_EQ(window_text(main_window.main_dialog), "second cart.mdr - Loopcart");
}

TEST_F(ImageFileTest, a_load_resets_selection_and_modified_and_refills_the_list)
{
    std::string first = write_test_file("first.mdr", two_file_cartridge());
    open_image_path(first.c_str());
    select_row(1);
    EXPECT_EQ(selection.selected_file, 1);
    toggle_write_protect();
    ASSERT_TRUE(image_modified);
    ASSERT_TRUE(save_enabled());
    ASSERT_GT(red_pixels_of(main_window.path_label), 0);

    std::string second = write_test_file("second.mdr", formatted(5, "SECOND"));
    open_image_path(second.c_str());
    // The map's picture caught up with the emptied selection before any paint.
    EXPECT_EQ(sector_map_state.painted_file, -1);
    EXPECT_EQ(sector_map_state.framed_sector, -1);
    EXPECT_EQ(selection.selected_file, -1);
    EXPECT_EQ(selection.selected_sector, -1);
    EXPECT_FALSE(image_modified) << "the unsaved change is dropped without a question";
    EXPECT_TRUE(save_enabled()) << "a loaded cartridge can always be saved as a copy";
    EXPECT_EQ(red_pixels_of(main_window.path_label), 0);
    EXPECT_GT(dark_pixels_of(main_window.path_label), 0);
    EXPECT_TRUE(list_rows(main_window.catalogue_list).empty());
    EXPECT_EQ(window_text(main_window.cartridge_label), "SECOND    ");
    EXPECT_EQ(window_text(main_window.path_label), second);
}

// The map catches up at its next paint, whatever it showed before: cells of
// the new image coloured, the rest black, the details panel emptied.
TEST_F(ImageFileTest, the_map_is_redrawn_for_the_new_image)
{
    std::string first = write_test_file("first.mdr", two_file_cartridge(40));
    open_image_path(first.c_str());
    select_row(0);
    paint_now(main_window.main_dialog);
    ASSERT_NE(window_text(control(IDC_SECTOR_NUMBER)), "");

    std::string second = write_test_file("second.mdr", formatted(3));
    open_image_path(second.c_str());
    paint_now(main_window.main_dialog);
    const MapGeometry& g = sector_map_state.geometry;
    Picture map = capture_window(main_window.sector_map);
    for (int s : {0, 2, 3, 39}) {
        CellOrigin o = cell_origin(g, s);
        COLORREF expected = s < 3 ? RGB(0xFF, 0xFF, 0xFF) : RGB(0, 0, 0);  // free, or no sector
        EXPECT_EQ(map.at(o.x + 2, o.y + 2), expected) << "sector " << s;
    }
    EXPECT_EQ(window_text(control(IDC_SECTOR_NUMBER)), "");
    EXPECT_FALSE(IsWindowEnabled(main_window.view_sector_button));
}

// The box is shown once the image it reports on is in place: behind it the
// map shows the new, all-bad sectors, and the name label is empty.
TEST_F(ImageFileTest, no_valid_header_is_reported_over_the_final_state)
{
    std::string good = write_test_file("good.mdr", two_file_cartridge(20));
    open_image_path(good.c_str());
    paint_now(main_window.main_dialog);
    ASSERT_GT(dark_pixels_of(main_window.cartridge_label), 0);

    auto bad = std::make_unique<CartridgeImage>();
    format_cartridge(*bad, 4, "BROKEN");
    for (int s = 0; s < 4; ++s)
        sector_at(*bad, s)[HEADER_FLAG] = 0;  // no header is valid
    std::string path = write_test_file("bad.mdr", mdr_bytes(*bad));

    bool looked = false;
    on_dialog_seen([&](const SeenDialog&) {
        looked = true;
        EXPECT_EQ(catalogue.file_count, 0);
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(catalogue.sector_status[s], SECTOR_BAD | SECTOR_TAKEN);
        EXPECT_EQ(window_text(main_window.cartridge_label), "");
        EXPECT_EQ(dark_pixels_of(main_window.cartridge_label), 0);
        EXPECT_EQ(SendMessageA(main_window.catalogue_list, LVM_GETITEMCOUNT, 0, 0), 0);
        paint_now(main_window.sector_map);
        Picture map = capture_window(main_window.sector_map);
        const MapGeometry& g = sector_map_state.geometry;
        for (int s : {0, 3, 4, 19}) {
            CellOrigin o = cell_origin(g, s);
            COLORREF expected = s < 4 ? RGB(0xFF, 0xC0, 0xC0) : RGB(0, 0, 0);  // bad, or no sector
            EXPECT_EQ(map.at(o.x + 2, o.y + 2), expected) << "sector " << s;
        }
    });
    answer_message_box();
    open_image_path(path.c_str());
    EXPECT_TRUE(looked);
    ASSERT_EQ(seen_dialogs().size(), 1u);
    expect_message_box(seen_dialogs()[0], "All headers are corrupted!", "Information", MB_ICONINFORMATION);
    EXPECT_EQ(window_text(main_window.path_label), path);
}

// ---------------------------------------------------------------------------
// Refusals

namespace {

struct Refusal {
    const char* name;
    // Makes the file in `folder` and returns the path to load.
    std::string (*make)(const std::string& folder);
    const char* text;  // null: the path is the text
    const char* caption;
    UINT icon;
};

std::string missing_file(const std::string& folder)
{
    return folder + "\\no such file.mdr";
}

std::string sized_file(const std::string& folder, const char* name, size_t size)
{
    std::string path = folder + "\\" + name;
    write_file_bytes(path, std::vector<uint8_t>(size, 0));
    return path;
}

std::string zero_bytes(const std::string& folder) { return sized_file(folder, "zero.mdr", 0); }
std::string one_over(const std::string& folder) { return sized_file(folder, "545.mdr", 545); }
std::string two_bytes(const std::string& folder) { return sized_file(folder, "2.mdr", 2); }
std::string too_many_sectors(const std::string& folder)
{
    return sized_file(folder, "255.mdr", 255 * SECTOR_SIZE + 1);
}

// 4 GiB + 544 bytes, sparse: its low 32 bits alone would pass as one sector.
std::string over_4_gib(const std::string& folder)
{
    std::string path = folder + "\\huge.mdr";
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    LARGE_INTEGER size;
    size.QuadPart = 0x100000000LL + 544;
    SetFilePointerEx(file, size, nullptr, FILE_BEGIN);
    SetEndOfFile(file);
    CloseHandle(file);
    return path;
}

// Open for writing elsewhere: a reader that allows only reading is refused.
HANDLE held_for_writing;
std::string locked_file(const std::string& folder)
{
    std::string path = folder + "\\locked.mdr";
    write_file_bytes(path, formatted(2));
    held_for_writing = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
    return path;
}

const Refusal REFUSALS[] = {
    {"missing file", missing_file, nullptr, "Warning: cannot open file!", MB_ICONWARNING},
    {"file held for writing", locked_file, nullptr, "Warning: cannot open file!", MB_ICONWARNING},
    {"0 bytes", zero_bytes, "Not a MDR file!", nullptr, MB_ICONERROR},
    {"2 bytes", two_bytes, "Not a MDR file!", nullptr, MB_ICONERROR},
    {"545 bytes", one_over, "Not a MDR file!", nullptr, MB_ICONERROR},
    {"over 4 GiB", over_4_gib, "Not a MDR file!", nullptr, MB_ICONERROR},
    {"255 sectors", too_many_sectors, "Too many sectors! A cartridge holds at most 254.", nullptr, MB_ICONERROR},
};

}  // namespace

TEST_F(ImageFileTest, refused_files_change_nothing)
{
    std::string folder = test_folder();
    std::string good = folder + "\\good.mdr";
    ASSERT_TRUE(write_file_bytes(good, two_file_cartridge()));
    for (const Refusal& r : REFUSALS) {
        SCOPED_TRACE(r.name);
        start_dialog_script();
        open_image_path(good.c_str());
        select_row(0);
        toggle_write_protect();
        paint_now(main_window.main_dialog);
        Snapshot before = take_snapshot();
        std::string path = r.make(folder);

        bool looked = false;
        on_dialog_seen([&](const SeenDialog&) {
            looked = true;
            expect_unchanged(before);  // also while the box shows
        });
        answer_message_box();
        open_image_path(path.c_str());
        EXPECT_TRUE(looked);
        ASSERT_EQ(seen_dialogs().size(), 1u);
        expect_message_box(seen_dialogs()[0], r.text ? r.text : path, r.caption ? r.caption : DEFAULT_CAPTION,
                           r.icon);
        expect_unchanged(before);
        EXPECT_GT(red_pixels_of(main_window.path_label), 0) << "still modified, still red";
        expect_script_done();
        if (held_for_writing) {
            CloseHandle(held_for_writing);
            held_for_writing = nullptr;
        }
        DeleteFileA(path.c_str());
    }
}

// ---------------------------------------------------------------------------
// "Open..." and dropped files

TEST_F(ImageFileTest, open_loads_the_file_chosen_in_the_dialog)
{
    std::string path = write_test_file("chosen.mdr", two_file_cartridge());
    answer_file_dialog(path);
    click(control(IDC_OPEN), 5, 5);
    pump_messages();
    ASSERT_EQ(seen_dialogs().size(), 1u);
    const SeenDialog& d = seen_dialogs()[0];
    EXPECT_EQ(d.kind, DIALOG_FILE);
    EXPECT_EQ(d.owner, dialog);
    EXPECT_EQ(d.file_name, "") << "the dialog starts with no file name";
    EXPECT_EQ(d.file_type, "Cartridges and tapes");
    EXPECT_EQ(d.file_types,
              (std::vector<std::string>{"Cartridges and tapes", "MDR files", "Tapes (TAP, TZX)", "All files (*.*)"}));
    EXPECT_EQ(window_text(main_window.path_label), path);
    EXPECT_EQ(list_rows(main_window.catalogue_list).size(), 2u);
    // The list draws again after the load: its rows show.
    paint_now(dialog);
    RECT row = {LVIR_BOUNDS, 0, 0, 0};
    ASSERT_TRUE(SendMessageA(main_window.catalogue_list, LVM_GETITEMRECT, 1, LPARAM(&row)));
    EXPECT_GT(count_pixels(capture_window(main_window.catalogue_list), row, is_dark), 0);
}

TEST_F(ImageFileTest, cancelling_open_changes_nothing)
{
    std::string path = write_test_file("kept.mdr", two_file_cartridge());
    open_image_path(path.c_str());
    toggle_write_protect();
    Snapshot before = take_snapshot();
    answer_message_box(IDNO);  // keep the changes out of it: do not save them
    cancel_file_dialog();
    click(control(IDC_OPEN), 5, 5);
    pump_messages();
    EXPECT_EQ(seen_dialogs().size(), 2u);
    expect_unchanged(before);
}

TEST_F(ImageFileTest, a_dropped_file_loads_and_only_the_first_of_several)
{
    std::string folder = test_folder();
    std::string first = folder + "\\first cartridge.bin";  // any name, any extension
    std::string second = folder + "\\second.mdr";
    ASSERT_TRUE(write_file_bytes(first, two_file_cartridge()));
    ASSERT_TRUE(write_file_bytes(second, formatted(3, "SECOND")));
    HDROP drop = make_drop({first, second});
    SendMessageA(dialog, WM_DROPFILES, WPARAM(drop), 0);
    EXPECT_EQ(window_text(main_window.path_label), first);
    EXPECT_EQ(window_text(main_window.cartridge_label), "TWOFILES  ");
    EXPECT_EQ(cartridge_image.sector_count, 8);
    EXPECT_EQ(GlobalSize(drop), 0u) << "the drop is released";
}

TEST_F(ImageFileTest, a_dropped_file_that_cannot_be_opened_is_reported)
{
    std::string path = test_folder() + "\\gone.mdr";
    answer_message_box();
    SendMessageA(dialog, WM_DROPFILES, WPARAM(make_drop({path})), 0);
    ASSERT_EQ(seen_dialogs().size(), 1u);
    expect_message_box(seen_dialogs()[0], path, "Warning: cannot open file!", MB_ICONWARNING);
}

// ---------------------------------------------------------------------------
// "Write protected"

TEST_F(ImageFileTest, write_protected_toggles_between_0_and_1)
{
    struct ToggleCase {
        uint8_t start;
        uint8_t after_one;
        uint8_t after_two;
    };
    for (const ToggleCase& c : {ToggleCase{0, 1, 0}, ToggleCase{1, 0, 1}, ToggleCase{255, 0, 1}}) {
        SCOPED_TRACE(int(c.start));
        std::string path = write_test_file("toggled.mdr", two_file_cartridge(8, c.start));
        open_image_path(path.c_str());
        ASSERT_FALSE(image_modified);
        click(main_window.write_protected_label, 3, 3);
        EXPECT_EQ(write_protect(cartridge_image), c.after_one);
        EXPECT_TRUE(image_modified);
        EXPECT_TRUE(save_enabled());
        click(main_window.write_protected_label, 3, 3);
        EXPECT_EQ(write_protect(cartridge_image), c.after_two);
        EXPECT_TRUE(image_modified);
        EXPECT_TRUE(save_enabled());
    }
}

TEST_F(ImageFileTest, write_protected_toggles_the_only_byte_of_an_empty_image)
{
    ASSERT_EQ(cartridge_image.sector_count, 0);
    click(main_window.write_protected_label, 3, 3);
    EXPECT_EQ(cartridge_image.storage[0], 1);
    EXPECT_TRUE(image_modified);
    EXPECT_TRUE(save_enabled());
}

// Off, "Write protected" reads as a box to tick in the label's colour, not as a disabled
// control: the text is drawn dark either way, and the box beside it is ticked only while
// the cartridge is protected.
TEST_F(ImageFileTest, write_protected_is_a_box_ticked_while_protected)
{
    HWND label = main_window.write_protected_label;
    std::string path = sample_path("protected.mdr");
    open_image_path(path.c_str());
    ASSERT_EQ(write_protect(cartridge_image), 1);
    const int ticked = dark_pixels_of(label);
    EXPECT_GT(ticked, 0);

    click(label, 60, 3);
    ASSERT_EQ(write_protect(cartridge_image), 0);
    const int clear = dark_pixels_of(label);
    EXPECT_GT(clear, ticked / 2) << "the text is as dark off as on";
    EXPECT_LT(clear, ticked) << "the tick is gone";
    RECT area;
    Picture picture = label_pixels(label, area);
    const COLORREF faint = GetSysColor(COLOR_BTNFACE) - 0x202020;
    EXPECT_EQ(count_pixels(picture, area, [faint](COLORREF c) { return c == faint; }), 0) << "nothing faint";

    click(label, 60, 3);
    EXPECT_EQ(dark_pixels_of(label), ticked);
}

// ---------------------------------------------------------------------------
// "Save..."

TEST_F(ImageFileTest, save_writes_the_image_and_clears_modified)
{
    std::string folder = test_folder();
    std::string original = folder + "\\original.mdr";
    ASSERT_TRUE(write_file_bytes(original, two_file_cartridge()));
    open_image_path(original.c_str());
    click(main_window.write_protected_label, 3, 3);
    ASSERT_GT(red_pixels_of(main_window.path_label), 0);

    std::string copy = folder + "\\copy.mdr";
    answer_file_dialog(copy);
    click(main_window.save_button, 5, 5);
    pump_messages();
    ASSERT_EQ(seen_dialogs().size(), 1u);
    EXPECT_EQ(seen_dialogs()[0].owner, dialog);
    EXPECT_EQ(seen_dialogs()[0].file_name, "original.mdr") << "the dialog starts from the loaded file";
    EXPECT_EQ(seen_dialogs()[0].folder, widened(folder));
    EXPECT_EQ(seen_dialogs()[0].file_type, "MDR files");

    std::vector<uint8_t> saved = read_file_bytes(copy);
    EXPECT_EQ(saved.size(), size_t(8 * SECTOR_SIZE + 1));
    EXPECT_EQ(saved, image_bytes());
    EXPECT_EQ(saved.back(), 1) << "the toggled write_protect is saved";
    EXPECT_EQ(read_file_bytes(original), two_file_cartridge()) << "the loaded file is untouched";
    EXPECT_FALSE(image_modified);
    EXPECT_TRUE(save_enabled()) << "it stays enabled for another copy";
    EXPECT_EQ(red_pixels_of(main_window.path_label), 0);
    EXPECT_GT(dark_pixels_of(main_window.path_label), 0);
    // As Windows' "Save As": the window now holds the copy.
    EXPECT_EQ(window_text(main_window.path_label), copy);
    EXPECT_EQ(std::string(image_path), copy);
    EXPECT_EQ(window_text(dialog), "copy.mdr - Loopcart");
    auto files = files_in(folder);
    EXPECT_EQ(files.size(), 2u) << "no temporary file is left";

    // A further toggle makes the image modified again, and Ctrl+S writes it to the copy.
    click(main_window.write_protected_label, 3, 3);
    EXPECT_TRUE(image_modified);
    EXPECT_GT(red_pixels_of(main_window.path_label), 0);
    EXPECT_EQ(window_text(dialog), "*copy.mdr - Loopcart");
    SendMessageA(dialog, WM_COMMAND, IDM_SAVE_IN_PLACE, 0);
    pump_messages();
    EXPECT_EQ(read_file_bytes(copy), image_bytes());
    EXPECT_EQ(read_file_bytes(copy).back(), 0);
    EXPECT_EQ(read_file_bytes(original), two_file_cartridge()) << "the loaded file is still untouched";
    EXPECT_FALSE(image_modified);
}

TEST_F(ImageFileTest, save_gives_a_name_without_extension_mdr)
{
    std::string folder = test_folder();
    click(main_window.write_protected_label, 3, 3);
    answer_file_dialog(folder + "\\plain");
    click(main_window.save_button, 5, 5);
    pump_messages();
    EXPECT_EQ(read_file_bytes(folder + "\\plain.mdr"), std::vector<uint8_t>{1});
}

TEST_F(ImageFileTest, save_over_an_existing_file_asks_then_replaces_it)
{
    std::string folder = test_folder();
    std::string path = folder + "\\existing.mdr";
    ASSERT_TRUE(write_file_bytes(path, formatted(3)));
    std::string loaded = folder + "\\loaded.mdr";
    ASSERT_TRUE(write_file_bytes(loaded, two_file_cartridge()));
    open_image_path(loaded.c_str());
    click(main_window.write_protected_label, 3, 3);
    answer_file_dialog(path);
    answer_message_box(IDYES);
    click(main_window.save_button, 5, 5);
    pump_messages();
    ASSERT_EQ(seen_dialogs().size(), 2u);
    EXPECT_EQ(seen_dialogs()[1].kind, DIALOG_MESSAGE_BOX);
    EXPECT_EQ(seen_dialogs()[1].owner, seen_dialogs()[0].window) << "the file dialog asks itself";
    EXPECT_EQ(read_file_bytes(path), image_bytes());
    EXPECT_FALSE(image_modified);
    EXPECT_EQ(files_in(folder).size(), 2u);
}

TEST_F(ImageFileTest, cancelling_save_changes_nothing)
{
    std::string folder = test_folder();
    std::string path = folder + "\\kept.mdr";
    ASSERT_TRUE(write_file_bytes(path, two_file_cartridge()));
    open_image_path(path.c_str());
    click(main_window.write_protected_label, 3, 3);
    Snapshot before = take_snapshot();
    cancel_file_dialog();
    click(main_window.save_button, 5, 5);
    pump_messages();
    expect_unchanged(before);
    EXPECT_EQ(files_in(folder), std::vector<std::string>{"kept.mdr"});
}

// With a file loaded "Save..." stays enabled, and keeps the focus, after it saved.
TEST_F(ImageFileTest, save_keeps_the_focus_after_saving)
{
    std::string folder = test_folder();
    std::string original = folder + "\\focus.mdr";
    ASSERT_NO_FATAL_FAILURE(load_two_files_from(original));
    click(main_window.write_protected_label, 3, 3);
    SetFocus(main_window.save_button);
    ASSERT_EQ(GetFocus(), main_window.save_button);
    answer_file_dialog(folder + "\\focus copy.mdr");
    click(main_window.save_button, 5, 5);
    pump_messages();
    EXPECT_FALSE(image_modified);
    EXPECT_TRUE(save_enabled());
    EXPECT_EQ(GetFocus(), main_window.save_button);
}

TEST_F(ImageFileTest, a_failed_save_keeps_the_old_file_and_the_modified_image)
{
    for (const SaveFailure& f : SAVE_FAILURES) {
        SCOPED_TRACE(f.name);
        start_dialog_script();
        std::string folder = test_folder();
        std::string loaded = folder + "\\loaded.mdr";
        ASSERT_TRUE(write_file_bytes(loaded, two_file_cartridge()));
        open_image_path(loaded.c_str());
        click(main_window.write_protected_label, 3, 3);

        std::string path = folder + "\\old.mdr";
        const std::vector<uint8_t> old_bytes = formatted(3, "OLD");
        ASSERT_TRUE(write_file_bytes(path, old_bytes));
        {
            HeldFile holder(path, f.holder_sharing);
            ASSERT_TRUE(holder.held());
            answer_file_dialog(path);
            answer_message_box(IDYES);  // replace it?
            answer_message_box();
            click(main_window.save_button, 5, 5);
            pump_messages();
        }

        ASSERT_EQ(seen_dialogs().size(), 3u);
        expect_message_box(seen_dialogs()[2], f.text ? f.text : path, f.caption ? f.caption : DEFAULT_CAPTION,
                           MB_ICONERROR);
        EXPECT_EQ(read_file_bytes(path), old_bytes);
        EXPECT_TRUE(image_modified);
        EXPECT_TRUE(save_enabled());
        EXPECT_GT(red_pixels_of(main_window.path_label), 0);
        EXPECT_EQ(files_in(folder).size(), 2u) << "no temporary file is left";
        expect_script_done();
    }
}

// ---------------------------------------------------------------------------
// Ctrl+S: the command that saves in place

namespace {

void save_in_place()
{
    SendMessageA(main_window.main_dialog, WM_COMMAND, IDM_SAVE_IN_PLACE, 0);
    pump_messages();
}

}  // namespace

TEST_F(ImageFileTest, save_in_place_writes_the_loaded_file_without_a_dialog)
{
    std::string folder = test_folder();
    std::string path = folder + "\\in place.mdr";
    ASSERT_NO_FATAL_FAILURE(load_two_files_from(path));
    click(main_window.write_protected_label, 3, 3);
    save_in_place();
    EXPECT_TRUE(seen_dialogs().empty());
    EXPECT_EQ(read_file_bytes(path), two_file_cartridge(8, 1));
    EXPECT_FALSE(image_modified);
    EXPECT_EQ(window_text(main_window.main_dialog), "in place.mdr - Loopcart");
    EXPECT_EQ(files_in(folder), std::vector<std::string>{"in place.mdr"}) << "no temporary file is left";

    // Unmodified, it writes the same bytes again: the file on disk follows the image.
    ASSERT_TRUE(write_file_bytes(path, formatted(3, "OTHER")));
    save_in_place();
    EXPECT_TRUE(seen_dialogs().empty());
    EXPECT_EQ(read_file_bytes(path), two_file_cartridge(8, 1));
}

// An image with no file asks for one, as "Save..." does; with nothing at all, it does nothing.
TEST_F(ImageFileTest, save_in_place_of_an_untitled_image_asks_for_a_name)
{
    save_in_place();
    EXPECT_TRUE(seen_dialogs().empty()) << "nothing to save";
    EXPECT_FALSE(save_enabled());

    click(main_window.write_protected_label, 3, 3);
    ASSERT_TRUE(image_modified);
    ASSERT_TRUE(save_enabled());
    std::string path = test_folder() + "\\named.mdr";
    answer_file_dialog(path);
    save_in_place();
    ASSERT_EQ(seen_dialogs().size(), 1u);
    EXPECT_EQ(seen_dialogs()[0].kind, DIALOG_FILE);
    EXPECT_EQ(seen_dialogs()[0].file_name, "");
    EXPECT_EQ(read_file_bytes(path), std::vector<uint8_t>{1});
    EXPECT_FALSE(image_modified);
}

TEST_F(ImageFileTest, save_is_enabled_while_a_cartridge_is_loaded_and_unmodified)
{
    EXPECT_FALSE(save_enabled()) << "nothing loaded";
    std::string path = write_test_file("loaded.mdr", two_file_cartridge());
    open_image_path(path.c_str());
    EXPECT_FALSE(image_modified);
    EXPECT_TRUE(save_enabled());
    // A file refused before reading leaves it so.
    answer_message_box();
    open_image_path((test_folder() + "\\missing.mdr").c_str());
    EXPECT_TRUE(save_enabled());
}

// ---------------------------------------------------------------------------
// Folders named outside the ANSI code page

namespace {

struct OpenWay {
    const char* what;
    void (*open)(const std::string& path);
};

void open_by_dialog(const std::string& path)
{
    answer_file_dialog(path);
    click(control(IDC_OPEN), 5, 5);
    pump_messages();
}

void open_by_drop(const std::string& path)
{
    SendMessageA(main_window.main_dialog, WM_DROPFILES, WPARAM(make_drop({path})), 0);
}

void open_by_command_line(const std::string& path)
{
    std::wstring argument = widened(path);
    const wchar_t* argv[] = {L"loopcart.exe", argument.c_str()};
    act_on_command_line(2, argv);
}

const OpenWay OPEN_WAYS[] = {
    {"the Open dialog", open_by_dialog}, {"a drop", open_by_drop}, {"the command line", open_by_command_line}};

}  // namespace

TEST_F(ImageFileTest, a_cartridge_in_a_greek_or_japanese_folder_opens_every_way_under_its_real_path)
{
    for (const char* name : FOREIGN_FOLDERS) {
        for (const OpenWay& way : OPEN_WAYS) {
            SCOPED_TRACE(std::string(name) + " by " + way.what);
            start_dialog_script();
            recreate_main_dialog();
            std::string folder = foreign_folder(name);
            std::string path = folder + "\\" + name + ".mdr";
            ASSERT_TRUE(write_file_bytes(path, two_file_cartridge()));
            way.open(path);
            expect_script_done();
            EXPECT_EQ(image_bytes(), two_file_cartridge());
            EXPECT_EQ(list_rows(main_window.catalogue_list).size(), 2u);
            EXPECT_EQ(wide_window_text(main_window.path_label), widened(path));
            EXPECT_EQ(wide_window_text(main_window.main_dialog), widened(name) + L".mdr - Loopcart");
            click(main_window.write_protected_label, 3, 3);
            EXPECT_EQ(wide_window_text(main_window.main_dialog), L"*" + widened(name) + L".mdr - Loopcart");
        }
    }
}

TEST_F(ImageFileTest, in_a_greek_or_japanese_folder_save_writes_back_and_its_dialog_starts_there)
{
    for (const char* name : FOREIGN_FOLDERS) {
        SCOPED_TRACE(name);
        start_dialog_script();
        recreate_main_dialog();
        std::string folder = foreign_folder(name);
        std::string path = folder + "\\" + name + ".mdr";
        ASSERT_NO_FATAL_FAILURE(load_two_files_from(path));
        click(main_window.write_protected_label, 3, 3);
        save_in_place();
        EXPECT_EQ(read_file_bytes(path), two_file_cartridge(8, 1));

        std::string copy = folder + "\\copy.mdr";
        answer_file_dialog(copy);
        click(main_window.save_button, 5, 5);
        pump_messages();
        ASSERT_EQ(seen_dialogs().size(), 1u);
        EXPECT_EQ(seen_dialogs()[0].folder, widened(folder));
        EXPECT_EQ(seen_dialogs()[0].file_name, std::string(name) + ".mdr");
        EXPECT_EQ(read_file_bytes(copy), two_file_cartridge(8, 1));

        // The question before a change is thrown away names the file as it is spelt: the
        // copy, which the window holds since it was saved there.
        click(main_window.write_protected_label, 3, 3);
        answer_message_box(IDYES);
        open_by_drop(path);
        ASSERT_EQ(seen_dialogs().size(), 2u);
        EXPECT_EQ(seen_dialogs()[1].wide_text, L"Save changes to " + widened(copy) + L"?");
        EXPECT_EQ(read_file_bytes(copy), two_file_cartridge(8, 0)) << "Yes saved it in place";
        EXPECT_EQ(wide_window_text(main_window.path_label), widened(path));
        expect_script_done();
    }
}

TEST_F(ImageFileTest, a_missing_file_in_a_greek_or_japanese_folder_is_named_as_it_is_spelt)
{
    // The Open dialog itself refuses a file that is not there: a drop and the command line.
    for (const char* name : FOREIGN_FOLDERS) {
        for (const OpenWay* way : {&OPEN_WAYS[1], &OPEN_WAYS[2]}) {
            SCOPED_TRACE(std::string(name) + " by " + way->what);
            start_dialog_script();
            std::string path = foreign_folder(name) + "\\gone.mdr";
            answer_message_box();
            way->open(path);
            ASSERT_EQ(seen_dialogs().size(), 1u);
            EXPECT_EQ(seen_dialogs()[0].wide_text, widened(path));
            EXPECT_EQ(seen_dialogs()[0].caption, OPEN_FAILED_CAPTION);
            expect_script_done();
        }
    }
}
