// The catalogue build as the window shows it: the rebuild after an edit
// refills the list and forgets the selected file but not the sector, and a
// build with no valid header reports it over the final, emptied state.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <memory>
#include "resources/resource_ids.h"
#include "tests/support/cartridge_builder.h"
#include "tests/ui/ui_test_support.h"
#include "ui/main/build_catalogue.h"
#include "ui/main/catalogue_list.h"
#include "ui/main/image_file.h"
#include "ui/main/program_state.h"
#include "ui/main/sector_map.h"

namespace {

constexpr COLORREF IN_USE = RGB(0xC0, 0xC0, 0xFF);
constexpr COLORREF IN_USE_SELECTED = RGB(0xC0, 0xFF, 0xFF);
constexpr COLORREF BAD = RGB(0xFF, 0xC0, 0xC0);
constexpr COLORREF FRAME = RGB(0xFF, 0x00, 0x00);

// Two one-record files on sectors 1 ("alpha") and 3 ("beta") of 8.
void load_two_files()
{
    auto image = std::make_unique<CartridgeImage>();
    format_cartridge(*image, 8, "REBUILD");
    write_record(*image, 1, "alpha", RECORD_FLAG_FILE | RECORD_FLAG_EOF, 0, 100);
    write_record(*image, 3, "beta", RECORD_FLAG_FILE | RECORD_FLAG_EOF, 0, 7);
    std::string path = test_folder() + "\\two.mdr";
    ASSERT_TRUE(write_file_bytes(path, mdr_bytes(*image)));
    open_image_path(path.c_str());
}

void select_row(int row)
{
    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(main_window.catalogue_list, LVM_SETITEMSTATE, WPARAM(row), LPARAM(&item));
}

COLORREF cell_fill(const Picture& map, int sector)
{
    CellOrigin o = cell_origin(sector_map_state.geometry, sector);
    return map.at(o.x + 2, o.y + 2);
}

COLORREF cell_frame(const Picture& map, int sector)
{
    CellOrigin o = cell_origin(sector_map_state.geometry, sector);
    return map.at(o.x + 1, o.y + 1);
}

}  // namespace

using BuildCatalogueTest = MainDialogTest;

TEST_F(BuildCatalogueTest, a_rebuild_refills_the_list_and_keeps_the_selected_sector)
{
    load_two_files();
    select_row(1);  // "beta" on sector 3
    paint_now(dialog);
    ASSERT_EQ(selection.selected_file, 1);
    ASSERT_EQ(selection.selected_sector, 3);
    ASSERT_EQ(cell_fill(capture_window(main_window.sector_map), 3), IN_USE_SELECTED);
    on_column_click(2);  // sorted by name, descending: "beta" first
    on_column_click(2);
    ASSERT_NE(last_sort_column, 0);

    // An edit adds a third file on sector 5.
    write_record(cartridge_image, 5, "gamma", RECORD_FLAG_FILE | RECORD_FLAG_EOF, 0, 50);
    build_catalogue(true);
    EXPECT_EQ(selection.selected_file, -1);
    EXPECT_EQ(selection.selected_sector, 3);
    EXPECT_EQ(sector_map_state.painted_file, -1) << "the picture recoloured with the rebuild, not at a paint";
    EXPECT_EQ(last_sort_column, 0);
    auto rows = list_rows(main_window.catalogue_list);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][2], "alpha     ");
    EXPECT_EQ(rows[2][2], "gamma     ");
    EXPECT_EQ(selected_list_row(main_window.catalogue_list), -1);
    EXPECT_EQ(window_text(main_window.cartridge_label), "REBUILD   ");

    // The list draws again: its new third row shows.
    paint_now(dialog);
    RECT third = {LVIR_BOUNDS, 0, 0, 0};
    ASSERT_TRUE(SendMessageA(main_window.catalogue_list, LVM_GETITEMRECT, 2, LPARAM(&third)));
    EXPECT_GT(count_pixels(capture_window(main_window.catalogue_list), third, is_dark), 0);

    // The map recolours without a highlighted file; the frame stays on sector 3.
    Picture map = capture_window(main_window.sector_map);
    EXPECT_EQ(cell_fill(map, 3), IN_USE);
    EXPECT_EQ(cell_fill(map, 5), IN_USE);
    EXPECT_EQ(cell_frame(map, 3), FRAME);
}

// With no file selected before or after, only the reset marker makes the
// next paint recolour: a file turned bad by the edit shows it.
TEST_F(BuildCatalogueTest, a_rebuild_recolours_even_when_no_file_was_selected)
{
    load_two_files();
    paint_now(dialog);
    ASSERT_EQ(sector_map_state.painted_file, -1);
    // An edit turns the file on sector 1 bad.
    sector_at(cartridge_image, 1)[DATA] ^= 0x01;
    build_catalogue(true);
    paint_now(dialog);
    EXPECT_EQ(cell_fill(capture_window(main_window.sector_map), 1), BAD);
}

TEST_F(BuildCatalogueTest, a_rebuild_without_valid_headers_reports_over_the_emptied_state)
{
    load_two_files();
    select_row(0);
    paint_now(dialog);
    HWND list = main_window.catalogue_list;
    RECT header = child_rect(list, reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0)));
    RECT client = {};
    GetClientRect(list, &client);
    const RECT rows = {client.left, header.bottom, client.right, client.bottom};
    ASSERT_GT(count_pixels(capture_window(list), rows, is_dark), 0) << "the rows show before";

    for (int s = 0; s < 8; ++s)
        sector_at(cartridge_image, s)[HEADER_FLAG] = 0;
    bool looked = false;
    on_dialog_seen([&](const SeenDialog&) {
        looked = true;
        EXPECT_EQ(catalogue.file_count, 0);
        EXPECT_EQ(SendMessageA(main_window.catalogue_list, LVM_GETITEMCOUNT, 0, 0), 0);
        EXPECT_EQ(window_text(main_window.cartridge_label), "");
        paint_now(main_window.main_dialog);
        EXPECT_EQ(count_pixels(capture_window(list), rows, is_dark), 0) << "no row is left on the screen";
        RECT label = child_rect(main_window.main_dialog, main_window.cartridge_label);
        EXPECT_EQ(count_pixels(capture_window(main_window.main_dialog), label, is_dark), 0);
        Picture map = capture_window(main_window.sector_map);
        for (int s = 0; s < 8; ++s)
            EXPECT_EQ(cell_fill(map, s), BAD) << "sector " << s;
    });
    answer_message_box();
    build_catalogue(true);
    EXPECT_TRUE(looked);
    ASSERT_EQ(seen_dialogs().size(), 1u);
    EXPECT_EQ(seen_dialogs()[0].text, "All headers are corrupted!");
    EXPECT_EQ(seen_dialogs()[0].caption, "Information");
    EXPECT_EQ(seen_dialogs()[0].icon, UINT(MB_ICONINFORMATION));
    EXPECT_EQ(last_sort_column, 0);
}
