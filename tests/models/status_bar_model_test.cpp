// The status bar's texts for small cartridges built for each count: sectors in use, free
// and bad, FORMAT marks, entries and damaged entries, and a selected entry's sectors in
// record order.
#include <gtest/gtest.h>
#include <string>
#include "image/catalogue.h"
#include "tests/support/cartridge_builder.h"
#include "ui/main/status_bar_model.h"

namespace {

CartridgeImage image;
Catalogue catalogue;

// 16 sectors:
//   "prog" records 0, 1, 2 on positions 1, 3, 5;
//   "gap" record 0 on 6 and its end, record 2, on 8: record 1 is missing, so they make
//   two entries, both damaged;
//   "late" record 1 (its end) on 9 and record 0 on 11: its sectors in record order are 11, 9;
//   12 holds the mark FORMAT leaves, 13 has header flag 0 (bad); the other 7 are free.
void build_mixed()
{
    format_cartridge(image, 16, "MIXED");
    lay_records(image, 1, "0.1.c", "prog");
    lay_records(image, 6, "0.c", "gap");
    write_record(image, 9, "late", RECORD_FLAG_FILE | RECORD_FLAG_EOF, 1, 50);
    write_record(image, 11, "late", RECORD_FLAG_FILE, 0, 512);
    write_format_mark(image, 12);
    uint8_t* bad = sector_at(image, 13);
    bad[HEADER_FLAG] = 0;
    seal_sector(bad);
}

// One whole file of one record on position 2 of 4, and two FORMAT marks.
void build_single()
{
    format_cartridge(image, 4, "ONE");
    lay_records(image, 2, "a", "only");
    write_format_mark(image, 0);
    write_format_mark(image, 3);
}

void build_blank() { format_cartridge(image, 5, "BLANK"); }

void build_nothing() { image = {}; }

int entry_starting_at(int sector)
{
    for (int k = 0; k < catalogue.file_count; ++k)
        if (first_sector(catalogue, k) == sector)
            return k;
    return -1;
}

struct StatusCase {
    const char* name;
    void (*build)();
    int selected_first_sector;  // the selected entry by its first sector; -1 for none
    const char* sectors;
    const char* entries;
    const char* selected;
};

const StatusCase CASES[] = {
    {"nothing selected", build_mixed, -1, "7 in use, 7 free, 1 bad, 1 FORMAT mark", "4 entries, 2 damaged", ""},
    {"an entry in order", build_mixed, 1, "7 in use, 7 free, 1 bad, 1 FORMAT mark", "4 entries, 2 damaged",
     "entry 1: sectors 1, 3, 5"},
    {"an entry whose records run backwards", build_mixed, 11, "7 in use, 7 free, 1 bad, 1 FORMAT mark",
     "4 entries, 2 damaged", "entry 4: sectors 11, 9"},
    {"one entry of one sector", build_single, 2, "1 in use, 1 free, 0 bad, 2 FORMAT marks", "1 entry, 0 damaged",
     "entry 1: sector 2"},
    {"a blank cartridge", build_blank, -1, "0 in use, 5 free, 0 bad", "0 entries, 0 damaged", ""},
    {"no cartridge", build_nothing, -1, "", "", ""},
};

}  // namespace

TEST(StatusBarTexts, count_the_cartridge_and_name_the_selected_entrys_sectors)
{
    for (const StatusCase& c : CASES) {
        SCOPED_TRACE(c.name);
        c.build();
        build_catalogue_tables(image, catalogue);
        const int selected = c.selected_first_sector < 0 ? -1 : entry_starting_at(c.selected_first_sector);
        ASSERT_EQ(selected < 0, c.selected_first_sector < 0) << "no entry starts there";
        const StatusTexts t = status_texts(image, catalogue, selected);
        EXPECT_EQ(t.parts[STATUS_SECTORS], c.sectors);
        EXPECT_EQ(t.parts[STATUS_ENTRIES], c.entries);
        EXPECT_EQ(t.parts[STATUS_SELECTED], c.selected);
        EXPECT_EQ(selected_entry_text(catalogue, selected), c.selected);
    }
}

TEST(StatusBarTexts, a_selection_the_catalogue_does_not_hold_names_nothing)
{
    build_mixed();
    build_catalogue_tables(image, catalogue);
    EXPECT_EQ(selected_entry_text(catalogue, catalogue.file_count), "");
    EXPECT_EQ(selected_entry_text(catalogue, -1), "");
}
