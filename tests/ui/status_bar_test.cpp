// The status bar in the real main dialog: the counts of sample cartridges as its parts
// show them, the selected entry's sectors after a row or a map cell selects it, parts
// wide enough for their texts at 96 and 144 dpi, and its place along the window's foot.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <string>
#include "tests/ui/ui_test_support.h"
#include "ui/main/image_file.h"
#include "ui/main/program_state.h"
#include "ui/main/status_bar_model.h"

namespace {

std::string part_text(int part)
{
    HWND bar = main_window.status_bar;
    const int length = LOWORD(SendMessageA(bar, SB_GETTEXTLENGTHA, WPARAM(part), 0));
    std::string text(size_t(length) + 1, '\0');
    SendMessageA(bar, SB_GETTEXTA, WPARAM(part), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(size_t(length));
    return text;
}

std::string tip_text(int part)
{
    char text[2048] = {};
    SendMessageA(main_window.status_bar, SB_GETTIPTEXTA, MAKEWPARAM(part, sizeof text), reinterpret_cast<LPARAM>(text));
    return text;
}

// The width of `text` in the bar's own font.
int text_width(const std::string& text)
{
    HWND bar = main_window.status_bar;
    HDC dc = GetDC(bar);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(bar, WM_GETFONT, 0, 0)));
    SIZE size = {};
    GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(bar, dc);
    return size.cx;
}

RECT part_rect(int part)
{
    RECT r = {};
    SendMessageA(main_window.status_bar, SB_GETRECT, WPARAM(part), reinterpret_cast<LPARAM>(&r));
    return r;
}

void open_sample(const char* name)
{
    open_image_path(sample_path(name).c_str());
    pump_messages();
}

// Selects the list row of catalogue entry `entry` as a click on it would.
void select_row_of(int entry)
{
    HWND list = main_window.catalogue_list;
    const int row = list_row_of(list, entry);
    ASSERT_GE(row, 0);
    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, WPARAM(row), LPARAM(&item));
    pump_messages();
}

// What the samples' description says of each.
struct SampleCase {
    const char* sample;
    const char* sectors;
    const char* entries;
    int entry;  // catalogue index of an entry to select
    const char* selected;
};

const SampleCase SAMPLE_COUNTS[] = {
    {"crowded.mdr", "254 in use, 0 free, 0 bad", "254 entries, 0 damaged", 200, "entry 201: sector 200"},
    {"damaged.mdr", "11 in use, 43 free, 5 bad, 1 FORMAT mark", "9 entries, 6 damaged", 4,
     "entry 5: sectors 24, 22"},
    {"healthy.mdr", "21 in use, 59 free, 0 bad", "6 entries, 0 damaged", 1,
     "entry 2: sectors 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36"},
};

// Every part is wide enough for its text, or has the whole text as its tooltip.
void expect_parts_fit()
{
    for (int part = 0; part < STATUS_PART_COUNT; ++part) {
        SCOPED_TRACE("part " + std::to_string(part));
        const std::string text = part_text(part);
        EXPECT_EQ(tip_text(part), text);
        if (part < STATUS_SELECTED) {
            const RECT r = part_rect(part);
            EXPECT_GT(r.right - r.left, text_width(text)) << text;
        }
    }
}

using StatusBarTest = MainDialogTest;

}  // namespace

TEST_F(StatusBarTest, counts_each_sample_and_names_the_selected_entrys_sectors)
{
    for (const SampleCase& c : SAMPLE_COUNTS) {
        SCOPED_TRACE(c.sample);
        open_sample(c.sample);
        EXPECT_EQ(part_text(STATUS_SECTORS), c.sectors);
        EXPECT_EQ(part_text(STATUS_ENTRIES), c.entries);
        EXPECT_EQ(part_text(STATUS_SELECTED), "");
        select_row_of(c.entry);
        EXPECT_EQ(part_text(STATUS_SELECTED), c.selected);
        EXPECT_EQ(part_text(STATUS_SECTORS), c.sectors) << "the counts stay";
        expect_parts_fit();
    }
    expect_script_done();
}

TEST_F(StatusBarTest, follows_a_double_click_on_the_map_and_empties_with_the_selection)
{
    open_sample("damaged.mdr");
    // Position 22 is record 1 of "backwards", entry 5; position 0 is free.
    const MapGeometry& g = sector_map_state.geometry;
    auto double_click_sector = [&g](int sector) {
        CellOrigin o = cell_origin(g, sector);
        double_click(main_window.sector_map, o.x + g.cell_width / 2, o.y + g.cell_height / 2);
        pump_messages();
    };
    double_click_sector(22);
    EXPECT_EQ(part_text(STATUS_SELECTED), "entry 5: sectors 24, 22");
    double_click_sector(0);
    EXPECT_EQ(selection.selected_file, -1);
    EXPECT_EQ(part_text(STATUS_SELECTED), "");
    EXPECT_EQ(part_text(STATUS_ENTRIES), "9 entries, 6 damaged");
}

TEST_F(StatusBarTest, is_empty_without_a_cartridge_and_again_after_one_without_sectors)
{
    for (int part = 0; part < STATUS_PART_COUNT; ++part)
        EXPECT_EQ(part_text(part), "") << part;
    open_sample("healthy.mdr");
    ASSERT_NE(part_text(STATUS_SECTORS), "");
    answer_message_box(IDOK);  // "All headers are corrupted!"
    open_sample("empty.mdr");
    for (int part = 0; part < STATUS_PART_COUNT; ++part)
        EXPECT_EQ(part_text(part), "") << part;
    expect_script_done();
}

TEST_F(StatusBarTest, lies_along_the_foot_of_the_window_under_the_map)
{
    HWND bar = main_window.status_bar;
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(IsWindowVisible(bar));
    RECT client = {};
    GetClientRect(dialog, &client);
    const RECT r = child_rect(dialog, bar);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, client.right);
    EXPECT_EQ(r.bottom, client.bottom);
    EXPECT_GE(r.top, child_rect(dialog, main_window.sector_map).bottom);
    // Tall enough for a line of its font.
    TEXTMETRICA metrics = {};
    HDC dc = GetDC(bar);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(bar, WM_GETFONT, 0, 0)));
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(bar, dc);
    EXPECT_GE(r.bottom - r.top, metrics.tmHeight);
}

TEST(StatusBarDpi144, parts_fit_their_texts_at_144_dpi)
{
    start_dialog_script();
    recreate_main_dialog();
    for (const SampleCase& c : SAMPLE_COUNTS) {
        SCOPED_TRACE(c.sample);
        open_sample(c.sample);
        select_row_of(c.entry);
        EXPECT_EQ(part_text(STATUS_SECTORS), c.sectors);
        EXPECT_EQ(part_text(STATUS_SELECTED), c.selected);
        expect_parts_fit();
    }
    expect_script_done();
    destroy_main_dialog();
}
