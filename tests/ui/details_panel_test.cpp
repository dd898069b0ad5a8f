// The sector details panel in the real main dialog: its texts, which labels
// show, which lines the user sees in red and that emptied lines leave no
// trace, after clicks on map cells; and the buttons that follow the Selection.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "resources/resource_ids.h"
#include "tests/support/cartridge_builder.h"
#include "tests/ui/ui_test_support.h"
#include "ui/main/details_panel.h"
#include "ui/main/map_tip_model.h"
#include "ui/main/map_tooltips.h"
#include "ui/main/panel_tooltips.h"
#include "ui/main/image_file.h"
#include "ui/main/label_text.h"
#include "ui/main/program_state.h"
#include "ui/main/sector_map.h"

namespace {

CartridgeImage built;

// Paints what is invalid, as the message loop would: the map's paint first,
// then the parts of the dialog that the panel's changes made invalid in it.
void paint_all()
{
    paint_now(main_window.main_dialog);
    pump_messages();
}

void load(const CartridgeImage& image, const char* name = "panel.mdr")
{
    std::string path = test_folder() + "\\" + name;
    ASSERT_TRUE(write_file_bytes(path, mdr_bytes(image)));
    open_image_path(path.c_str());
    paint_all();
}

// 20 sectors numbered 20 down to 1, cartridge "PANEL". Files in catalogue
// order: 0 "prog" (0, 1; 612 bytes), 1 "strm" (stream, 3), 2 "rc" (7),
// 3 "dl" (8), 4 "big" (9), 5 "dc" (10), 6 "nine" (12; 9 bytes), 7 "ten"
// (13; 10 bytes), 8 "lost" (records 1 and 2 on 14, 15). Sectors 4, 5, 6 and
// 17 belong to no file; the others are free.
void build_panel_cartridge(CartridgeImage& image)
{
    format_cartridge(image, 20, "PANEL");
    lay_records(image, 0, "0b", "prog", 100);
    lay_records(image, 3, "a", "strm", 50, false);
    write_record(image, 4, "hc", RECORD_FLAG_FILE | RECORD_FLAG_EOF, 0, 20);
    sector_at(image, 4)[HEADER_CHECKSUM] = 255;  // a sum modulo 255 is never 255
    write_record(image, 5, "hf", RECORD_FLAG_FILE | RECORD_FLAG_EOF, 0, 20);
    sector_at(image, 5)[HEADER_FLAG] = 0;
    seal_sector(sector_at(image, 5));
    write_record(image, 6, "rf", RECORD_FLAG_FILE | RECORD_FLAG_EOF | RECORD_FLAG_INVALID, 0, 30);
    write_record(image, 7, "rc", RECORD_FLAG_FILE | RECORD_FLAG_EOF, 0, 40);
    sector_at(image, 7)[RECORD_CHECKSUM] += 1;
    write_record(image, 8, "dl", RECORD_FLAG_FILE, 0, 100);  // short without the end-of-file bit
    write_record(image, 9, "big", RECORD_FLAG_FILE | RECORD_FLAG_EOF, 0, 513);
    write_record(image, 10, "dc", RECORD_FLAG_FILE | RECORD_FLAG_EOF, 0, 60);
    sector_at(image, 10)[DATA + 300] ^= 0x81;
    uint8_t* other = sector_at(image, 11);
    other[SECTOR_NUMBER] = 31;
    std::memcpy(other + CARTRIDGE_NAME, "OTHER     ", 10);
    seal_sector(other);
    const uint8_t nine[9] = {3, 0, 0, 0, 0, 0, 0, 0, 0};
    const uint8_t ten[10] = {3, 1, 0, 0, 0, 0, 0, 0, 0, 7};
    const int nine_sector[] = {12}, ten_sector[] = {13};
    write_file(image, nine_sector, "nine", true, nine, 9);
    write_file(image, ten_sector, "ten", true, ten, 10);
    lay_records(image, 14, "1c", "lost", 400);
    // Sector 17: sector 0's bytes with its header, descriptor and data each
    // changed under the same stored checksums, which all three are then wrong.
    uint8_t* copy = sector_at(image, 17);
    std::memcpy(copy, sector_at(image, 0), SECTOR_SIZE);
    copy[CARTRIDGE_NAME] = 'Q';
    copy[RECORD_NUMBER] = 5;
    copy[DATA + 511] ^= 0x10;
    // Sector 16 stays free with stale data under its checksum, as an erase leaves it.
    sector_at(image, 16)[DATA + 7] ^= 0x22;
}

struct Lines {
    std::string sector_number, cartridge_name, header_checksum, file_name, type, record_number, data_length,
        record_checksum, data_checksum;
};

std::string line(const char* prefix, int value)
{
    return prefix + std::to_string(value);
}

// What the panel must say for sector `s` of the loaded image, built from its bytes.
Lines lines_for(int s, const char* type, const char* file_name)
{
    const uint8_t* b = sector_at(cartridge_image, s);
    Lines l;
    l.sector_number = line("Sector number: ", b[SECTOR_NUMBER]);
    l.cartridge_name = std::string(reinterpret_cast<const char*>(b + CARTRIDGE_NAME), 10);
    l.header_checksum = line("Header checksum: ", b[HEADER_CHECKSUM]);
    l.file_name = file_name;
    l.type = type;
    l.record_number = line("Record number: ", b[RECORD_NUMBER]);
    l.data_length = type[0] ? line("Data length: ", b[RECORD_LENGTH] | b[RECORD_LENGTH + 1] << 8) : "";
    l.record_checksum = line("Record checksum: ", b[RECORD_CHECKSUM]);
    l.data_checksum = line("Data checksum: ", b[DATA_CHECKSUM]) + (type[0] ? "" : " (not checked)");
    return l;
}

void click_sector(int sector)
{
    const MapGeometry& g = sector_map_state.geometry;
    CellOrigin o = cell_origin(g, sector);
    click(main_window.sector_map, o.x + g.cell_width / 2, o.y + g.cell_height / 2);
    paint_all();
}

void set_row_of(int file, bool selected)
{
    HWND list = main_window.catalogue_list;
    int row = list_row_of(list, file);
    ASSERT_GE(row, 0);
    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = selected ? LVIS_SELECTED | LVIS_FOCUSED : 0;
    SendMessageA(list, LVM_SETITEMSTATE, WPARAM(row), LPARAM(&item));
    paint_all();
}

bool enabled(int id)
{
    return IsWindowEnabled(control(id)) != 0;
}

bool is_ink(COLORREF c)
{
    return is_dark(c) || is_red(c);
}

// What the user sees of one control on the screen.
struct Seen {
    int red;  // pixels drawn in red
    int ink;  // pixels drawn in black or red
};

Seen seen_on_screen(const Picture& screen, int id)
{
    RECT area = child_rect(main_window.main_dialog, control(id));
    return {count_pixels(screen, area, is_red), count_pixels(screen, area, is_ink)};
}

enum Red { BLACK_TEXT = 0, RED_TEXT = 1 };

struct SectorCase {
    const char* what;
    int sector;
    const char* type;       // "" for a free sector
    const char* file_name;  // as the panel shows it
    bool wrong_header_flag, wrong_record_flag, end_of_file;
    Red header_checksum, data_length, record_checksum, data_checksum;
};

// In this order each coloured line turns red after a sector where it was
// black, and black again after one where it was red.
const SectorCase SECTOR_CASES[] = {
    {"sound first record", 0, "Type: file", "prog      ", false, false, false, BLACK_TEXT, BLACK_TEXT, BLACK_TEXT,
     BLACK_TEXT},
    {"same stored checksums, all wrong", 17, "Type: file", "prog      ", false, false, false, RED_TEXT,
     BLACK_TEXT, RED_TEXT, RED_TEXT},
    {"sound first record again", 0, "Type: file", "prog      ", false, false, false, BLACK_TEXT, BLACK_TEXT,
     BLACK_TEXT, BLACK_TEXT},
    {"header checksum 255", 4, "Type: file", "hc        ", false, false, true, RED_TEXT, BLACK_TEXT, BLACK_TEXT,
     BLACK_TEXT},
    {"header flag 0", 5, "Type: file", "hf        ", true, false, true, BLACK_TEXT, BLACK_TEXT, BLACK_TEXT,
     BLACK_TEXT},
    {"record flag bit 0", 6, "Type: file", "rf        ", false, true, true, BLACK_TEXT, BLACK_TEXT, BLACK_TEXT,
     BLACK_TEXT},
    {"record checksum", 7, "Type: file", "rc        ", false, false, true, BLACK_TEXT, BLACK_TEXT, RED_TEXT,
     BLACK_TEXT},
    {"100 bytes without end of file", 8, "Type: file", "dl        ", false, false, false, BLACK_TEXT, RED_TEXT,
     BLACK_TEXT, BLACK_TEXT},
    {"stream's last record", 3, "Type: stream", "strm      ", false, false, true, BLACK_TEXT, BLACK_TEXT,
     BLACK_TEXT, BLACK_TEXT},
    {"record length 513", 9, "Type: file", "big       ", false, false, true, BLACK_TEXT, RED_TEXT, BLACK_TEXT,
     BLACK_TEXT},
    {"100 bytes at the end of file", 1, "Type: file", "prog      ", false, false, true, BLACK_TEXT, BLACK_TEXT,
     BLACK_TEXT, BLACK_TEXT},
    {"data checksum", 10, "Type: file", "dc        ", false, false, true, BLACK_TEXT, BLACK_TEXT, BLACK_TEXT,
     RED_TEXT},
    // A formatted sector's name is ten zero bytes: control codes without a mnemonic, shown as bullets. A free
    // record's data is never checked: its checksum is noted, not red.
    {"free sector whose data checksum fails", 16, "", "\x95\x95\x95\x95\x95\x95\x95\x95\x95\x95", false, false,
     false, BLACK_TEXT, BLACK_TEXT, BLACK_TEXT, BLACK_TEXT},
    {"data checksum again", 10, "Type: file", "dc        ", false, false, true, BLACK_TEXT, BLACK_TEXT, BLACK_TEXT,
     RED_TEXT},
    {"free sector with its own cartridge name", 11, "", "\x95\x95\x95\x95\x95\x95\x95\x95\x95\x95", false, false, false, BLACK_TEXT, BLACK_TEXT, BLACK_TEXT,
     BLACK_TEXT},
};

void expect_shows(const SectorCase& c)
{
    Lines l = lines_for(c.sector, c.type, c.file_name);
    EXPECT_EQ(window_text(control(IDC_SECTOR_NUMBER)), l.sector_number);
    EXPECT_EQ(window_text(control(IDC_PANEL_CARTRIDGE_NAME)), l.cartridge_name);
    EXPECT_EQ(window_text(control(IDC_HEADER_CHECKSUM)), l.header_checksum);
    EXPECT_EQ(window_text(control(IDC_PANEL_FILE_NAME)), l.file_name);
    EXPECT_EQ(window_text(control(IDC_TYPE)), l.type);
    EXPECT_EQ(window_text(control(IDC_RECORD_NUMBER)), l.record_number);
    EXPECT_EQ(window_text(control(IDC_DATA_LENGTH)), l.data_length);
    EXPECT_EQ(window_text(control(IDC_RECORD_CHECKSUM)), l.record_checksum);
    EXPECT_EQ(window_text(control(IDC_DATA_CHECKSUM)), l.data_checksum);
    for (int id : {IDC_CARTRIDGE_NAME_CAPTION, IDC_PANEL_CARTRIDGE_NAME, IDC_FILE_NAME_CAPTION, IDC_PANEL_FILE_NAME})
        EXPECT_TRUE(is_visible(control(id))) << id;
    EXPECT_EQ(is_visible(control(IDC_WRONG_HEADER_FLAG)), c.wrong_header_flag);
    // No number of the panel cartridge is repeated: sector 17's copy of sector
    // 0's number lies under a header checksum that fails.
    EXPECT_FALSE(is_visible(control(IDC_NUMBER_REPEATED)));
    EXPECT_EQ(is_visible(control(IDC_WRONG_RECORD_FLAG)), c.wrong_record_flag);
    EXPECT_EQ(is_visible(control(IDC_END_OF_FILE)), c.end_of_file);
    EXPECT_TRUE(enabled(IDC_VIEW_SECTOR));

    // Every line's whole text fits its control.
    for (int id : {IDC_SECTOR_NUMBER, IDC_HEADER_CHECKSUM, IDC_TYPE, IDC_RECORD_NUMBER, IDC_DATA_LENGTH,
                   IDC_RECORD_CHECKSUM, IDC_DATA_CHECKSUM}) {
        const std::string text = window_text(control(id));
        HDC dc = GetDC(control(id));
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control(id), WM_GETFONT, 0, 0)));
        SIZE extent = {};
        GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &extent);
        SelectObject(dc, old);
        ReleaseDC(control(id), dc);
        RECT client = {};
        GetClientRect(control(id), &client);
        EXPECT_LE(extent.cx, client.right) << text;
    }

    Picture screen = capture_window(main_window.main_dialog);
    struct Coloured { int id; bool shown; bool red; };
    const Coloured coloured[] = {
        {IDC_WRONG_HEADER_FLAG, c.wrong_header_flag, true},
        {IDC_WRONG_RECORD_FLAG, c.wrong_record_flag, true},
        {IDC_HEADER_CHECKSUM, true, c.header_checksum == RED_TEXT},
        {IDC_DATA_LENGTH, c.type[0] != '\0', c.data_length == RED_TEXT},
        {IDC_RECORD_CHECKSUM, true, c.record_checksum == RED_TEXT},
        {IDC_DATA_CHECKSUM, true, c.data_checksum == RED_TEXT},
        {IDC_SECTOR_NUMBER, true, false},
        {IDC_RECORD_NUMBER, true, false},
        {IDC_TYPE, c.type[0] != '\0', false},
        {IDC_END_OF_FILE, c.end_of_file, false},
    };
    for (const Coloured& k : coloured) {
        Seen s = seen_on_screen(screen, k.id);
        if (!k.shown) {
            EXPECT_EQ(s.ink, 0) << "control " << k.id << " shows something";
        } else {
            EXPECT_GT(s.ink, 0) << "control " << k.id << " shows nothing";
            EXPECT_EQ(s.red > 0, k.red) << "control " << k.id << (k.red ? " is not red" : " is red");
        }
    }
}

using DetailsPanelTest = MainDialogTest;

TEST_F(DetailsPanelTest, starts_empty_with_its_labels_hidden_and_the_buttons_disabled)
{
    EXPECT_TRUE(details_cleared);
    for (int id : {IDC_SECTOR_NUMBER, IDC_HEADER_CHECKSUM, IDC_TYPE, IDC_RECORD_NUMBER, IDC_DATA_LENGTH,
                   IDC_RECORD_CHECKSUM, IDC_DATA_CHECKSUM})
        EXPECT_EQ(window_text(control(id)), "") << id;
    for (int id : {IDC_WRONG_HEADER_FLAG, IDC_NUMBER_REPEATED, IDC_CARTRIDGE_NAME_CAPTION, IDC_WRONG_RECORD_FLAG,
                   IDC_FILE_NAME_CAPTION, IDC_END_OF_FILE})
        EXPECT_FALSE(is_visible(control(id))) << id;
    for (int id : {IDC_SAVE_FILE, IDC_SAVE_PAYLOAD, IDC_SAVE_TAP, IDC_VIEW_SECTOR})
        EXPECT_FALSE(enabled(id)) << id;
}

TEST_F(DetailsPanelTest, shows_each_clicked_sector_with_its_faults_in_red)
{
    build_panel_cartridge(built);
    load(built);
    EXPECT_EQ(window_text(control(IDC_CARTRIDGE_LABEL)), "PANEL     ");
    for (const SectorCase& c : SECTOR_CASES) {
        SCOPED_TRACE(c.what);
        click_sector(c.sector);
        expect_shows(c);
    }
    // The sector's own cartridge name, not the label's; 31 is shown in decimal.
    EXPECT_EQ(window_text(control(IDC_PANEL_CARTRIDGE_NAME)), "OTHER     ");
    EXPECT_EQ(window_text(control(IDC_SECTOR_NUMBER)), "Sector number: 31");
}

// Wine does not repaint a simple static emptied of its text: the panel's
// lines must not keep showing the previous sector.
TEST_F(DetailsPanelTest, a_free_sector_after_a_file_sector_leaves_no_type_or_length_on_the_screen)
{
    build_panel_cartridge(built);
    load(built);
    click_sector(9);  // "Type: file", "Data length: 513" in red
    Picture before = capture_window(dialog);
    ASSERT_GT(seen_on_screen(before, IDC_TYPE).ink, 0);
    ASSERT_GT(seen_on_screen(before, IDC_DATA_LENGTH).red, 0);
    click_sector(2);
    EXPECT_EQ(window_text(control(IDC_TYPE)), "");
    EXPECT_EQ(window_text(control(IDC_DATA_LENGTH)), "");
    EXPECT_TRUE(panel_flags.data_length_bad) << "kept: with no text it shows nothing";
    Picture after = capture_window(dialog);
    RECT type = child_rect(dialog, control(IDC_TYPE));
    RECT length = child_rect(dialog, control(IDC_DATA_LENGTH));
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    auto not_face = [face](COLORREF c) { return c != face; };
    EXPECT_EQ(count_pixels(after, type, not_face), 0) << "the type line is not plain background";
    EXPECT_EQ(count_pixels(after, length, not_face), 0) << "the data-length line is not plain background";
    EXPECT_GT(seen_on_screen(after, IDC_SECTOR_NUMBER).ink, 0);
}

TEST_F(DetailsPanelTest, deselecting_empties_the_panel_and_hides_the_names)
{
    build_panel_cartridge(built);
    load(built);
    set_row_of(4, true);  // "big": its first sector shows "Data length: 513" in red
    ASSERT_EQ(window_text(control(IDC_SECTOR_NUMBER)), "Sector number: 11");
    ASSERT_TRUE(enabled(IDC_VIEW_SECTOR));
    set_row_of(4, false);
    EXPECT_EQ(selection.selected_sector, -1);
    EXPECT_TRUE(details_cleared);
    for (int id : {IDC_SECTOR_NUMBER, IDC_HEADER_CHECKSUM, IDC_TYPE, IDC_RECORD_NUMBER, IDC_DATA_LENGTH,
                   IDC_RECORD_CHECKSUM, IDC_DATA_CHECKSUM})
        EXPECT_EQ(window_text(control(id)), "") << id;
    for (int id : {IDC_WRONG_HEADER_FLAG, IDC_NUMBER_REPEATED, IDC_CARTRIDGE_NAME_CAPTION, IDC_PANEL_CARTRIDGE_NAME,
                   IDC_WRONG_RECORD_FLAG, IDC_FILE_NAME_CAPTION, IDC_PANEL_FILE_NAME, IDC_END_OF_FILE})
        EXPECT_FALSE(is_visible(control(id))) << id;
    EXPECT_FALSE(enabled(IDC_VIEW_SECTOR));
    Picture screen = capture_window(dialog);
    RECT panel = child_rect(dialog, control(IDC_WRONG_HEADER_FLAG));
    panel.bottom = child_rect(dialog, control(IDC_DATA_CHECKSUM)).bottom;
    panel.right = child_rect(dialog, control(IDC_PANEL_FILE_NAME)).right;
    EXPECT_EQ(count_pixels(screen, panel, is_ink), 0) << "no text is left anywhere in the panel";

    // A second deselection leaves the panel as it is: nothing is emptied again.
    set_label_text(control(IDC_SECTOR_NUMBER), "kept");
    show_sector_details(-1);
    EXPECT_EQ(window_text(control(IDC_SECTOR_NUMBER)), "kept");
    EXPECT_FALSE(enabled(IDC_VIEW_SECTOR));

    // The names come back with the next sector.
    click_sector(0);
    for (int id : {IDC_CARTRIDGE_NAME_CAPTION, IDC_PANEL_CARTRIDGE_NAME, IDC_FILE_NAME_CAPTION, IDC_PANEL_FILE_NAME})
        EXPECT_TRUE(is_visible(control(id))) << id;
    EXPECT_EQ(window_text(control(IDC_SECTOR_NUMBER)), "Sector number: 20");
}

// "prog"'s record 1 (sector 1, number 19) copied over the free sector 18, as
// a dump that read past one turn holds it: either copy says its number is
// repeated, in red, and the line goes again for a sector whose number is its
// own; a header flag of 0 shows its own line in the same place instead.
TEST_F(DetailsPanelTest, either_copy_of_a_repeated_number_says_so_in_red)
{
    build_panel_cartridge(built);
    copy_sector(built, 1, 18);
    load(built);
    EXPECT_EQ(window_text(control(IDC_NUMBER_REPEATED)), "Sector number repeated");
    struct Case { int sector; bool repeated; bool wrong_header_flag; };
    const Case cases[] = {{1, true, false}, {0, false, false}, {18, true, false}, {17, false, false},
                          {18, true, false}, {5, false, true}, {1, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("sector " + std::to_string(c.sector));
        click_sector(c.sector);
        EXPECT_EQ(window_text(control(IDC_SECTOR_NUMBER)),
                  line("Sector number: ", sector_at(cartridge_image, c.sector)[SECTOR_NUMBER]));
        EXPECT_EQ(is_visible(control(IDC_NUMBER_REPEATED)), c.repeated);
        EXPECT_EQ(is_visible(control(IDC_WRONG_HEADER_FLAG)), c.wrong_header_flag);
        // The two share their place: what shows there is red, or nothing is.
        Seen s = seen_on_screen(capture_window(dialog), IDC_NUMBER_REPEATED);
        if (c.repeated || c.wrong_header_flag) {
            EXPECT_GT(s.red, 0) << "not red";
            EXPECT_EQ(s.red, s.ink) << "some of it not red";
        } else {
            EXPECT_EQ(s.ink, 0) << "a line left on the screen";
        }
    }
    set_row_of(0, true);
    set_row_of(0, false);
    EXPECT_FALSE(is_visible(control(IDC_NUMBER_REPEATED)));
}

// The tooltip's text over a panel field.
std::string tooltip_text(HWND field)
{
    char text[256] = {};
    TTTOOLINFOA tool = {};
    tool.cbSize = sizeof tool;
    tool.hwnd = GetParent(field);
    tool.uId = reinterpret_cast<UINT_PTR>(field);
    tool.lpszText = text;
    SendMessageA(panel_tooltip_window(), TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    return text;
}

// A name whose keywords are spelt out runs far past its field; the tooltip over the
// field gives all of it, as the field's own text holds it.
TEST_F(DetailsPanelTest, long_names_are_whole_in_their_fields_tooltips)
{
    format_cartridge(built, 10, "\xF9\xFA\xFB\xFC\xFD\xF5\xF4\xF3\xF2\xF1");
    lay_records(built, 0, "a", "\xEF\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8", 100);
    load(built);
    click_sector(0);
    for (int id : {IDC_PANEL_CARTRIDGE_NAME, IDC_PANEL_FILE_NAME}) {
        SCOPED_TRACE(id);
        HWND field = control(id);
        const std::string whole = window_text(field);
        ASSERT_GT(whole.size(), 40u) << whole;
        // Too wide for its field: only the tooltip shows it whole.
        HDC dc = GetDC(field);
        HGDIOBJ old_font = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(field, WM_GETFONT, 0, 0)));
        SIZE size = {};
        GetTextExtentPoint32A(dc, whole.c_str(), int(whole.size()), &size);
        SelectObject(dc, old_font);
        ReleaseDC(field, dc);
        RECT r = {};
        GetClientRect(field, &r);
        EXPECT_GT(size.cx, r.right);
        EXPECT_EQ(tooltip_text(field), whole);
    }
    click_sector(5);  // a free sector: its own names
    EXPECT_EQ(tooltip_text(control(IDC_PANEL_FILE_NAME)), window_text(control(IDC_PANEL_FILE_NAME)));
}

// The map's cells and the list's E and T headings explain themselves: the tooltip asks the
// window for a cell's text as the mouse rests on it, and the headings' texts are fixed.
TEST_F(DetailsPanelTest, map_cells_and_the_e_and_t_headings_have_tooltips)
{
    build_panel_cartridge(built);
    load(built);
    HWND tooltip = map_tooltip_window();
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(SendMessageA(tooltip, TTM_GETTOOLCOUNT, 0, 0), 3);
    HWND header = reinterpret_cast<HWND>(SendMessageA(main_window.catalogue_list, LVM_GETHEADER, 0, 0));
    const char* const HEADINGS[] = {E_COLUMN_TIP, T_COLUMN_TIP};
    for (int column = 0; column < 2; ++column) {
        char text[160] = {};
        TTTOOLINFOA tool = {};
        tool.cbSize = sizeof tool;
        tool.hwnd = header;
        tool.uId = UINT_PTR(column);
        tool.lpszText = text;
        SendMessageA(tooltip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
        EXPECT_STREQ(text, HEADINGS[column]);
    }
    // The mouse on cells 0 and 9: the text the window gives is that cell's.
    for (int sector : {0, 9, 16}) {
        SCOPED_TRACE(sector);
        const MapGeometry& g = sector_map_state.geometry;
        CellOrigin cell = cell_origin(g, sector);
        POINT point = {cell.x + g.cell_width / 2, cell.y + g.cell_height / 2};
        ClientToScreen(main_window.sector_map, &point);
        SetCursorPos(point.x, point.y);
        NMTTDISPINFOA info = {};
        info.hdr.hwndFrom = tooltip;
        info.hdr.idFrom = reinterpret_cast<UINT_PTR>(main_window.sector_map);
        info.hdr.code = TTN_GETDISPINFOA;
        SendMessageA(dialog, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        ASSERT_NE(info.lpszText, nullptr);
        EXPECT_EQ(std::string(info.lpszText), map_cell_tip(cartridge_image, catalogue, sector));
        EXPECT_EQ(std::string(info.lpszText).rfind("Sector " + std::to_string(sector), 0), 0u) << info.lpszText;
    }
}

TEST_F(DetailsPanelTest, the_export_buttons_follow_the_selected_file)
{
    build_panel_cartridge(built);
    load(built);
    struct Case { const char* what; int file; bool payload; };
    const Case cases[] = {
        {"a whole file", 0, true},          {"a stream", 1, false},
        {"9 bytes: header only", 6, false}, {"10 bytes", 7, true},
        {"record 0 lost", 8, false},        {"damaged but from record 0", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_row_of(c.file, true);
        EXPECT_TRUE(enabled(IDC_SAVE_FILE));
        EXPECT_EQ(enabled(IDC_SAVE_PAYLOAD), c.payload);
        EXPECT_EQ(enabled(IDC_SAVE_TAP), c.payload);
        EXPECT_TRUE(enabled(IDC_VIEW_SECTOR));
    }
    set_row_of(3, false);
    for (int id : {IDC_SAVE_FILE, IDC_SAVE_PAYLOAD, IDC_SAVE_TAP, IDC_VIEW_SECTOR})
        EXPECT_FALSE(enabled(id)) << id;

    // A click on a sector keeps the file's buttons and enables "View sector".
    set_row_of(0, true);
    click_sector(2);
    EXPECT_TRUE(enabled(IDC_SAVE_PAYLOAD));
    EXPECT_TRUE(enabled(IDC_VIEW_SECTOR));
}

TEST_F(DetailsPanelTest, a_load_empties_the_panel_and_disables_the_four_buttons)
{
    build_panel_cartridge(built);
    load(built, "first.mdr");
    set_row_of(0, true);
    ASSERT_TRUE(enabled(IDC_SAVE_TAP));
    ASSERT_FALSE(window_text(control(IDC_SECTOR_NUMBER)).empty());
    load(built, "second.mdr");
    for (int id : {IDC_SAVE_FILE, IDC_SAVE_PAYLOAD, IDC_SAVE_TAP, IDC_VIEW_SECTOR})
        EXPECT_FALSE(enabled(id)) << id;
    EXPECT_EQ(window_text(control(IDC_SECTOR_NUMBER)), "");
    EXPECT_FALSE(is_visible(control(IDC_PANEL_FILE_NAME)));
    EXPECT_EQ(count_pixels(capture_window(dialog), child_rect(dialog, control(IDC_TYPE)), is_ink), 0);
}

}  // namespace
