// The catalogue list in the real main dialog: its rows after a load, their
// order after clicks on the headings, and the Selection that row clicks,
// deselection and the map's double click write.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "resources/resource_ids.h"
#include "tests/support/cartridge_builder.h"
#include "tests/ui/ui_test_support.h"
#include "ui/main/catalogue_list.h"
#include "ui/main/image_file.h"
#include "ui/main/program_state.h"
#include "ui/main/sector_map.h"

namespace {

CartridgeImage built;

void load(const CartridgeImage& image)
{
    std::string path = test_folder() + "\\cartridge.mdr";
    ASSERT_TRUE(write_file_bytes(path, mdr_bytes(image)));
    open_image_path(path.c_str());
    paint_now(main_window.main_dialog);
}

using Row = std::vector<std::string>;

// Five files in catalogue order; the fourth's name is the keyword RANDOMIZE
// (code 0xF9), which sorts last as a raw code though its text begins with "R".
const Row ZETA = {" ", "F", "zeta      ", "912"};
const Row ALPHA = {" ", "S", "alpha     ", "0"};
const Row MID = {"*", "F", "Mid       ", "1024"};
const Row KEYWORD = {" ", "F", "RANDOMIZE x        ", "100"};
const Row BETA = {" ", "F", "beta      ", "300"};

void build_five_files(CartridgeImage& image)
{
    format_cartridge(image, 16, "LIST");
    lay_records(image, 0, "0b", "zeta", 400);              // file 0: 512 + 400 bytes
    lay_records(image, 3, "a", "alpha", 0, false);         // file 1: an empty stream
    lay_records(image, 5, "01", "Mid");                    // file 2: no end-of-file record, damaged
    lay_records(image, 8, "a", "\xF9x", 100);              // file 3
    lay_records(image, 11, "a", "beta", 300);              // file 4
}

// The list's rows, and each row's parameter leads to the file the row shows.
std::vector<Row> rows_checked()
{
    HWND list = main_window.catalogue_list;
    std::vector<Row> rows = list_rows(list);
    const Row* by_file[] = {&ZETA, &ALPHA, &MID, &KEYWORD, &BETA};
    for (size_t i = 0; i < rows.size(); ++i) {
        LPARAM file = list_item_param(list, int(i));
        EXPECT_TRUE(file >= 0 && file < 5) << "row " << i;
        if (file >= 0 && file < 5) {
            EXPECT_EQ(rows[i], *by_file[file]) << "row " << i << " has the parameter of another file";
        }
    }
    return rows;
}

// A click on heading `column` as the mouse makes it: the header tells the
// list, which sends LVN_COLUMNCLICK to the dialog.
void click_heading(int column)
{
    HWND header = reinterpret_cast<HWND>(SendMessageA(main_window.catalogue_list, LVM_GETHEADER, 0, 0));
    RECT r = {};
    SendMessageA(header, HDM_GETITEMRECT, WPARAM(column), LPARAM(&r));
    click(header, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    pump_messages();
}

RECT row_rect(int row)
{
    RECT r = {};
    r.left = LVIR_BOUNDS;
    SendMessageA(main_window.catalogue_list, LVM_GETITEMRECT, WPARAM(row), LPARAM(&r));
    return r;
}

void click_list(int x, int y)
{
    HWND list = main_window.catalogue_list;
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// A mouse click on a row, in its "Name" cell.
void click_row(int row)
{
    RECT r = row_rect(row);
    click_list(r.left + 60, (r.top + r.bottom) / 2);
}

// A click on the empty space below the rows takes the selection away. (Wine's
// list ignores Ctrl with a click in a single-selection list, which Windows
// would take to deselect the row.)
void click_below_rows()
{
    HWND list = main_window.catalogue_list;
    int count = int(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    RECT last = row_rect(count - 1);
    RECT client = {};
    GetClientRect(list, &client);
    ASSERT_LT(last.bottom + 2, client.bottom) << "no empty space below the rows";
    click_list(last.left + 60, last.bottom + 2);
}

using CatalogueListTest = MainDialogTest;

TEST_F(CatalogueListTest, shows_one_row_per_file_in_catalogue_order)
{
    build_five_files(built);
    load(built);
    EXPECT_EQ(rows_checked(), (std::vector<Row>{ZETA, ALPHA, MID, KEYWORD, BETA}));
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(list_item_param(main_window.catalogue_list, row), row);
}

TEST_F(CatalogueListTest, headings_sort_ascending_then_descending_and_e_and_t_restore_catalogue_order)
{
    build_five_files(built);
    load(built);
    const std::vector<Row> catalogue_order = {ZETA, ALPHA, MID, KEYWORD, BETA};
    struct Click { int column; std::vector<Row> rows; };
    const Click clicks[] = {
        {COLUMN_NAME, {MID, ALPHA, BETA, ZETA, KEYWORD}},
        {COLUMN_NAME, {KEYWORD, ZETA, BETA, ALPHA, MID}},
        {COLUMN_SIZE, {ALPHA, KEYWORD, BETA, ZETA, MID}},
        {COLUMN_SIZE, {MID, ZETA, BETA, KEYWORD, ALPHA}},
        {COLUMN_T, catalogue_order},       // files and streams are not grouped
        {COLUMN_SIZE, {ALPHA, KEYWORD, BETA, ZETA, MID}},
        {COLUMN_T, catalogue_order},       // a second click on "T" sorts the same way
        {COLUMN_NAME, {MID, ALPHA, BETA, ZETA, KEYWORD}},
        {COLUMN_E, catalogue_order},
        {COLUMN_NAME, {MID, ALPHA, BETA, ZETA, KEYWORD}},  // "Name" again: not the one last sorted
    };
    int step = 0;
    for (const Click& c : clicks) {
        SCOPED_TRACE("click " + std::to_string(++step));
        click_heading(c.column);
        EXPECT_EQ(rows_checked(), c.rows);
    }
}

TEST_F(CatalogueListTest, every_load_starts_sorting_afresh_with_e_as_if_clicked_once)
{
    build_five_files(built);
    load(built);
    click_heading(COLUMN_SIZE);
    EXPECT_EQ(last_sort_column, COLUMN_SIZE);
    load(built);
    EXPECT_EQ(rows_checked(), (std::vector<Row>{ZETA, ALPHA, MID, KEYWORD, BETA}));
    EXPECT_EQ(last_sort_column, COLUMN_E);
    click_heading(COLUMN_E);
    EXPECT_EQ(last_sort_column, -1) << "the first click on E after a build counts as the second";
    click_heading(COLUMN_SIZE);
    EXPECT_EQ(rows_checked(), (std::vector<Row>{ALPHA, KEYWORD, BETA, ZETA, MID}));
}

TEST_F(CatalogueListTest, a_row_click_selects_its_file_and_the_files_first_sector)
{
    build_five_files(built);
    load(built);
    click_heading(COLUMN_NAME);
    click_heading(COLUMN_NAME);  // descending: the rows are no longer in file order
    struct Case { int row; int file; int first_sector; };
    const Case cases[] = {{0, 3, 8}, {4, 2, 5}, {1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // The buttons, the panel and the map's picture follow the click itself,
        // not a paint of the map: it is hidden meanwhile.
        ShowWindow(main_window.sector_map, SW_HIDE);
        click_row(c.row);
        EXPECT_EQ(selected_list_row(main_window.catalogue_list), c.row);
        EXPECT_EQ(selection.selected_file, c.file);
        EXPECT_EQ(selection.selected_sector, c.first_sector);
        EXPECT_EQ(sector_map_state.painted_file, c.file) << "the map caught up";
        EXPECT_EQ(sector_map_state.framed_sector, c.first_sector);
        EXPECT_TRUE(IsWindowEnabled(control(IDC_SAVE_FILE)));
        EXPECT_EQ(window_text(control(IDC_SECTOR_NUMBER)),
                  "Sector number: " + std::to_string(sector_number(sector_at(cartridge_image, c.first_sector))));
        ShowWindow(main_window.sector_map, SW_SHOW);
    }
}

TEST_F(CatalogueListTest, deselecting_the_row_empties_the_selection)
{
    build_five_files(built);
    load(built);
    click_row(2);
    ASSERT_EQ(selection.selected_file, 2);
    click_below_rows();
    EXPECT_EQ(selected_list_row(main_window.catalogue_list), -1);
    EXPECT_EQ(selection.selected_file, -1);
    EXPECT_EQ(selection.selected_sector, -1);
    paint_now(dialog);
    EXPECT_EQ(sector_map_state.painted_file, -1);
    EXPECT_EQ(sector_map_state.framed_sector, -1);
}

TEST_F(CatalogueListTest, selecting_the_highlighted_files_row_again_moves_the_frame_back_to_its_first_sector)
{
    build_five_files(built);
    load(built);
    click_row(0);  // zeta: sectors 0 and 1
    paint_now(dialog);
    const MapGeometry& g = sector_map_state.geometry;
    click(main_window.sector_map, g.cell_width + 2, 2);  // sector 1, same file
    paint_now(dialog);
    ASSERT_EQ(sector_map_state.framed_sector, 1);
    click_below_rows();  // off
    click_row(0);        // and on again, before any paint
    EXPECT_EQ(selection.selected_file, 0);
    EXPECT_EQ(selection.selected_sector, 0);
    paint_now(dialog);
    EXPECT_EQ(sector_map_state.framed_sector, 0);
    EXPECT_EQ(window_text(control(IDC_SECTOR_NUMBER)), "Sector number: 16");
}

TEST_F(CatalogueListTest, notifications_other_than_state_changes_and_those_while_suppressed_are_ignored)
{
    build_five_files(built);
    load(built);
    HWND list = main_window.catalogue_list;
    NMLISTVIEW n = {};
    n.hdr.hwndFrom = list;
    n.hdr.idFrom = IDC_CATALOGUE_LIST;
    n.hdr.code = LVN_ITEMCHANGED;
    n.iItem = 3;
    n.uNewState = LVIS_SELECTED;
    n.lParam = 3;
    struct Case { const char* what; UINT changed; bool enabled; bool acted; };
    const Case cases[] = {
        {"text and state", LVIF_TEXT | LVIF_STATE, true, false},
        {"parameter", LVIF_PARAM, true, false},
        {"state while suppressed", LVIF_STATE, false, false},
        {"state", LVIF_STATE, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        selection = {-1, -1};
        n.uChanged = c.changed;
        list_notifications_enabled = c.enabled;
        SendMessageA(dialog, WM_NOTIFY, IDC_CATALOGUE_LIST, LPARAM(&n));
        list_notifications_enabled = true;
        EXPECT_EQ(selection.selected_file, c.acted ? 3 : -1);
        EXPECT_EQ(selection.selected_sector, c.acted ? 8 : -1);
    }
    // A change of focus alone leaves the Selection alone.
    selection = {1, 3};
    n.uChanged = LVIF_STATE;
    n.uNewState = LVIS_FOCUSED;
    n.uOldState = 0;
    SendMessageA(dialog, WM_NOTIFY, IDC_CATALOGUE_LIST, LPARAM(&n));
    EXPECT_EQ(selection.selected_file, 1);
    EXPECT_EQ(selection.selected_sector, 3);
}

// 40 one-record files on 40 sectors: the list cannot show all its rows.
TEST_F(CatalogueListTest, the_maps_double_click_selects_and_reveals_the_row_without_a_report_back)
{
    format_cartridge(built, 40, "MANY");
    for (int k = 0; k < 40; ++k) {
        char name[8];
        wsprintfA(name, "f%02d", k);
        lay_records(built, k, "a", name, 10 + k);
    }
    load(built);
    HWND list = main_window.catalogue_list;
    ASSERT_EQ(list_rows(list).size(), 40u);
    int per_page = int(SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0));
    ASSERT_LT(per_page, 40);
    click_heading(COLUMN_SIZE);
    click_heading(COLUMN_SIZE);  // descending: file 0 is the last row
    ASSERT_EQ(list_item_param(list, 39), 0);
    ASSERT_EQ(SendMessageA(list, LVM_GETTOPINDEX, 0, 0), 0);

    const MapGeometry& g = sector_map_state.geometry;
    double_click(main_window.sector_map, 2, 2);  // sector 0, file 0
    EXPECT_EQ(selected_list_row(list), 39);
    EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED), 39);
    int top = int(SendMessageA(list, LVM_GETTOPINDEX, 0, 0));
    EXPECT_TRUE(top <= 39 && 39 < top + per_page) << "row 39 is scrolled into view, top " << top;
    EXPECT_EQ(selection.selected_file, 0);
    EXPECT_EQ(selection.selected_sector, 0);
    EXPECT_TRUE(list_notifications_enabled);

    // Sector 5 is file 5's only sector; the first click of the pair selects it.
    CellOrigin o = cell_origin(g, 5);
    double_click(main_window.sector_map, o.x + 3, o.y + 3);
    EXPECT_EQ(list_item_param(list, selected_list_row(list)), 5);
    EXPECT_EQ(selection.selected_file, 5);
    EXPECT_EQ(selection.selected_sector, 5);
    int selected = 0;
    for (int row = 0; row < 40; ++row)
        if (SendMessageA(list, LVM_GETITEMSTATE, WPARAM(row), LVIS_SELECTED))
            ++selected;
    EXPECT_EQ(selected, 1);
}

}  // namespace
