// The sample cartridges of samples/ and the real cartridges of ../shared/cartridges,
// loaded and catalogued, held against what their READMEs say they hold.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>
#include "image/cartridge_summary.h"
#include "image/catalogue.h"
#include "image/damage.h"
#include "text/damage_text.h"
#include "text/spectrum_name.h"
#include "tests/support/test_files.h"

namespace {

// Too big for the stack; every test loads into the same pair.
CartridgeImage image;
Catalogue catalogue;


// Loads as the program does: the size test first, then the bytes in place.
::testing::AssertionResult load(const std::string& path)
{
    std::vector<uint8_t> bytes = read_whole_file(path);
    if (bytes.empty())
        return ::testing::AssertionFailure() << "cannot read " << path;
    MdrSize size = check_mdr_size(bytes.size());
    if (size.verdict != MDR_SIZE_OK)
        return ::testing::AssertionFailure() << path << " is refused, verdict " << size.verdict;
    std::memset(&image, 0, sizeof image);
    std::memcpy(image.storage, bytes.data(), bytes.size());
    image.sector_count = size.sector_count;
    // Stale tables from the previous cartridge must not leak into this one.
    std::memset(&catalogue, 0xEE, sizeof catalogue);
    return ::testing::AssertionSuccess();
}

std::string name_text(const uint8_t* name)
{
    char text[NAME_TEXT_BUFFER];
    return format_spectrum_name(name, text);
}

std::string entry_name(int file) { return name_text(file_name(sector_at(image, first_sector(catalogue, file)))); }

std::vector<int> chain(int file)
{
    std::vector<int> sectors;
    for (int k = 0; k < chain_length(catalogue, file); ++k)
        sectors.push_back(chain_sector(catalogue, file, k));
    return sectors;
}

// Positions from `first` to `last` inclusive, `step` apart.
std::vector<int> every(int first, int last, int step)
{
    std::vector<int> positions;
    for (int i = first; i <= last; i += step)
        positions.push_back(i);
    return positions;
}

std::vector<int> joined(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---------------------------------------------------------------------------
// Whole catalogues, as each README lists them

struct ExpectedEntry {
    const char* name;  // as the list shows it, trailing spaces kept
    bool is_file;      // false for a stream
    int file_size;
    bool damaged;
    int chain_length;
    int first_sector;
    int last_sector;
};

struct ExpectedCartridge {
    const char* label;
    std::string path;
    const char* cartridge_name;  // nullptr when no header is valid
    int sector_count;
    int write_protect;
    int free_count;
    std::vector<int> bad_sectors;             // every sector with status bad, ascending
    std::vector<int> bad_sectors_of_no_file;  // those of them that no chain holds
    std::vector<ExpectedEntry> entries;       // in catalogue order
    std::vector<int> format_marks = {};       // bad sectors that are FORMAT's mark, not damage
};

const ExpectedCartridge CARTRIDGES[] = {
    {"healthy", SAMPLES + "healthy.mdr", "DEMO      ", 80, 0, 59, {}, {},
     {
         {"demo      ", true, 713, false, 2, 4, 6},
         {"screen    ", true, 6921, false, 14, 10, 36},
         {"scores    ", true, 62, false, 1, 40, 40},
         {"names     ", true, 46, false, 1, 42, 42},
         {"log       ", false, 874, false, 2, 50, 52},
         {"bars      ", true, 117, false, 1, 60, 60},
     }},
    {"damaged", SAMPLES + "damaged.mdr", "DAMAGED   ", 60, 0, 43, {3, 16, 29, 34, 39, 52}, {3, 52},
     {
         {"intact    ", true, 709, false, 2, 5, 7},
         {"gap       ", true, 512, true, 1, 9, 9},
         {"gap       ", true, 185, true, 1, 13, 13},
         {"badsum    ", true, 809, true, 2, 16, 18},
         {"backwards ", true, 713, false, 2, 24, 22},
         {"noflag    ", true, 909, true, 2, 27, 29},
         {"sum255    ", true, 609, true, 2, 32, 34},
         {"toolong   ", true, 1024, true, 2, 37, 39},
         {"notes     ", false, 327, false, 1, 44, 44},
     },
     {3}},
    {"full", SAMPLES + "full.mdr", "FULL      ", 254, 0, 0, {}, {},
     {
         {"loader    ", true, 166, false, 1, 0, 0},
         {"bank3     ", true, 32777, false, 65, 133, 164},
         {"journal   ", false, 22414, false, 44, 166, 252},
         {"bank1     ", true, 32777, false, 65, 2, 130},
         {"bank2     ", true, 32777, false, 65, 3, 131},
         {"picture   ", true, 6921, false, 14, 132, 158},
     }},
    {"protected", SAMPLES + "protected.mdr", "LOCKED    ", 24, 1, 22, {}, {},
     {
         {"bars      ", true, 117, false, 1, 6, 6},
         {"scores    ", true, 62, false, 1, 12, 12},
     }},
    {"empty", SAMPLES + "empty.mdr", nullptr, 0, 0, 0, {}, {}, {}},
    {"zesarux", SHARED + "zesarux-testmicrodrive.mdr", "TEST      ", 10, 0, 9, {}, {},
     {
         {"test      ", true, 116, false, 1, 5, 5},
     }},
    // The mark FORMAT leaves, at position 1 and 74: a bad sector in no entry, and no damage.
    {"pico_32blk", SHARED + "pico-if1-test_image_32blk.mdr", "32blkmdr  ", 32, 0, 30, {1}, {1},
     {
         {"t         ", true, 26, false, 1, 23, 23},
     },
     {1}},
    {"pico_a1_180", SHARED + "pico-if1-a1_180.mdr", "A1        ", 180, 0, 113, {74}, {74},
     {
         {"mm        ", true, 80, false, 1, 83, 83},
         {"MM2       ", true, 32777, false, 65, 87, 151},
     },
     {74}},
};

// A failing case names its cartridge instead of dumping the record's bytes.
void PrintTo(const ExpectedCartridge& c, std::ostream* os) { *os << c.label; }

class CartridgeCatalogue : public ::testing::TestWithParam<ExpectedCartridge> {};

TEST_P(CartridgeCatalogue, decodes_as_its_readme_says)
{
    const ExpectedCartridge& want = GetParam();
    SKIP_WITHOUT_SHARED(want.path);
    ASSERT_TRUE(load(want.path));
    ASSERT_EQ(image.sector_count, want.sector_count);
    EXPECT_EQ(write_protect(image), want.write_protect);

    bool named = build_catalogue_tables(image, catalogue);
    ASSERT_EQ(named, want.cartridge_name != nullptr);
    if (named) {
        EXPECT_EQ(name_text(cartridge_name(sector_at(image, catalogue.name_sector))), want.cartridge_name);
    }

    ASSERT_EQ(catalogue.file_count, int(want.entries.size()));
    for (int k = 0; k < catalogue.file_count; ++k) {
        const ExpectedEntry& e = want.entries[size_t(k)];
        SCOPED_TRACE("entry " + std::to_string(k));
        EXPECT_EQ(entry_name(k), e.name);
        EXPECT_EQ(file_kind_is_file(image, catalogue, k), e.is_file);
        EXPECT_EQ(catalogue.entries[k].file_size, e.file_size);
        EXPECT_EQ(damaged(image, catalogue, k), e.damaged);
        EXPECT_EQ(chain_length(catalogue, k), e.chain_length);
        EXPECT_EQ(first_sector(catalogue, k), e.first_sector);
        EXPECT_EQ(last_sector(catalogue, k), e.last_sector);
    }

    int free_count = 0;
    std::vector<int> bad;
    std::vector<int> bad_of_no_file;
    for (int i = 0; i < image.sector_count; ++i) {
        int status = catalogue.sector_status[i];
        if (status == SECTOR_FREE + SECTOR_TAKEN) {
            ++free_count;
            EXPECT_EQ(catalogue.sector_owner[i], 0) << "free sector " << i;
        } else if (status == SECTOR_BAD + SECTOR_TAKEN) {
            bad.push_back(i);
            if (catalogue.sector_owner[i] == 0)
                bad_of_no_file.push_back(i);
        } else {
            EXPECT_EQ(status, SECTOR_TAKEN) << "sector " << i;
            EXPECT_NE(catalogue.sector_owner[i], 0) << "sound sector " << i << " in no file";
        }
    }
    EXPECT_EQ(free_count, want.free_count);
    EXPECT_EQ(bad, want.bad_sectors);
    EXPECT_EQ(bad_of_no_file, want.bad_sectors_of_no_file);
}

TEST_P(CartridgeCatalogue, summary_counts_as_its_readme_says)
{
    const ExpectedCartridge& want = GetParam();
    SKIP_WITHOUT_SHARED(want.path);
    ASSERT_TRUE(load(want.path));
    build_catalogue_tables(image, catalogue);
    CartridgeSummary summary = summarise_cartridge(image, catalogue);
    int damaged_entries = 0;
    for (const ExpectedEntry& e : want.entries)
        damaged_entries += e.damaged ? 1 : 0;
    int marks = int(want.format_marks.size());
    int bad = int(want.bad_sectors.size()) - marks;
    EXPECT_EQ(summary.named, want.cartridge_name != nullptr);
    EXPECT_EQ(summary.sectors_free, want.free_count);
    EXPECT_EQ(summary.sectors_bad, bad);
    EXPECT_EQ(summary.format_marks, marks);
    EXPECT_EQ(summary.sectors_in_use, want.sector_count - want.free_count - bad - marks);
    EXPECT_EQ(summary.damaged_entries, damaged_entries);
    EXPECT_EQ(cartridge_sound(summary), want.cartridge_name != nullptr && bad == 0 && damaged_entries == 0);
}

// The reasons and faults agree with the damage marks and sector statuses.
TEST_P(CartridgeCatalogue, reasons_exactly_for_damage_and_faults_exactly_for_bad_sectors)
{
    const ExpectedCartridge& want = GetParam();
    SKIP_WITHOUT_SHARED(want.path);
    ASSERT_TRUE(load(want.path));
    if (!build_catalogue_tables(image, catalogue))
        return;
    for (int k = 0; k < catalogue.file_count; ++k) {
        DamageReasons reasons;
        find_damage_reasons(image, catalogue, k, reasons);
        EXPECT_EQ(reasons.count > 0, damaged(image, catalogue, k)) << "entry " << k;
    }
    for (int i = 0; i < image.sector_count; ++i)
        EXPECT_EQ(sector_faults(sector_at(image, i)) != 0, (catalogue.sector_status[i] & SECTOR_BAD) != 0)
            << "sector " << i;
}

INSTANTIATE_TEST_SUITE_P(Cartridges, CartridgeCatalogue, ::testing::ValuesIn(CARTRIDGES),
                         [](const ::testing::TestParamInfo<ExpectedCartridge>& info) { return info.param.label; });

// ---------------------------------------------------------------------------
// damaged.mdr: what its README says happened to each entry, and to each bad sector

TEST(SampleDamaged, reasons_and_faults_as_its_readme_tells_them)
{
    ASSERT_TRUE(load(SAMPLES + "damaged.mdr"));
    ASSERT_TRUE(build_catalogue_tables(image, catalogue));
    const std::vector<std::vector<std::string>> reasons = {
        {},                             // intact
        {"record 1 missing"},           // gap, records 0 and 2 apart
        {"record 1 missing"},
        {"record 0 on bad sector 16"},  // badsum
        {},                             // backwards
        {"record 1 on bad sector 29"},  // noflag
        {"record 1 on bad sector 34"},  // sum255
        {"record 1 on bad sector 39"},  // toolong
        {},                             // notes
    };
    ASSERT_EQ(catalogue.file_count, int(reasons.size()));
    for (int k = 0; k < catalogue.file_count; ++k) {
        DamageReasons found;
        find_damage_reasons(image, catalogue, k, found);
        std::vector<std::string> texts;
        for (int i = 0; i < found.count; ++i) {
            char text[DAMAGE_TEXT_BUFFER];
            texts.push_back(damage_reason_text(found.reasons[i], text));
        }
        EXPECT_EQ(texts, reasons[size_t(k)]) << "entry " << k;
    }
    struct Bad { int sector; uint8_t faults; };
    const Bad bad[] = {{3, FAULT_DATA_CHECKSUM},  {16, FAULT_DATA_CHECKSUM},  {29, FAULT_HEADER_FLAG},
                       {34, FAULT_DATA_CHECKSUM}, {39, FAULT_RECORD_LENGTH}, {52, FAULT_HEADER_CHECKSUM}};
    for (const Bad& b : bad)
        EXPECT_EQ(sector_faults(sector_at(image, b.sector)), b.faults) << "sector " << b.sector;
}

// ---------------------------------------------------------------------------
// Chains whose order around the loop is the point

struct ExpectedChain {
    const char* what;
    std::string path;
    int file;
    std::vector<int> sectors;  // in record order
};

const ExpectedChain CHAINS[] = {
    {"every other sector", SAMPLES + "healthy.mdr", 1, every(10, 36, 2)},
    {"record 1 before record 0", SAMPLES + "damaged.mdr", 4, {24, 22}},
    {"wraps past the end of the image", SAMPLES + "full.mdr", 1, joined(every(133, 253, 2), {1, 160, 162, 164})},
    {"fills the gaps", SAMPLES + "full.mdr", 2, every(166, 252, 2)},
    {"records side by side", SHARED + "pico-if1-a1_180.mdr", 1, every(87, 151, 1)},
};

TEST(SampleChains, sectors_in_record_order)
{
    for (const ExpectedChain& want : CHAINS) {
        if (skipped_without_shared(want.path))
            continue;
        SCOPED_TRACE(want.what);
        ASSERT_TRUE(load(want.path));
        ASSERT_TRUE(build_catalogue_tables(image, catalogue));
        ASSERT_GT(catalogue.file_count, want.file);
        EXPECT_EQ(chain(want.file), want.sectors);
        for (int s : want.sectors)
            EXPECT_EQ(catalogue.sector_owner[s], want.file + 1) << "sector " << s;
    }
}

// ---------------------------------------------------------------------------
// The FileHeaders that the READMEs describe (what each file is to a Spectrum)

struct ExpectedHeader {
    std::string path;
    int file;
    int file_type;  // 0 program, 1 number array, 2 character array, 3 code
    int file_length;
    int start_address;
    int program_length;
    int autostart_line;
};

const ExpectedHeader HEADERS[] = {
    // Programs start at 23813, where PROG lies with Interface 1's channels in place.
    {SAMPLES + "healthy.mdr", 0, 0, 704, 23813, 704, 10},
    {SAMPLES + "healthy.mdr", 1, 3, 6912, 16384, 0xFFFF, 0xFFFF},
    // An array's name rides in the high byte of start_address: 0x93 is s(), 0xCE is n$().
    {SAMPLES + "healthy.mdr", 2, 1, 53, 0x9300, 0xFFFF, 0xFFFF},
    {SAMPLES + "healthy.mdr", 3, 2, 37, 0xCE00, 0xFFFF, 0xFFFF},
    {SAMPLES + "healthy.mdr", 5, 0, 108, 23813, 102, 0x8000},
    {SAMPLES + "damaged.mdr", 0, 3, 700, 32768, 0xFFFF, 0xFFFF},
    {SAMPLES + "damaged.mdr", 1, 3, 1200, 40000, 0xFFFF, 0xFFFF},
    {SAMPLES + "damaged.mdr", 4, 0, 704, 23813, 704, 10},
    {SAMPLES + "damaged.mdr", 7, 3, 700, 60000, 0xFFFF, 0xFFFF},
    {SAMPLES + "full.mdr", 0, 0, 157, 23813, 157, 10},
    {SAMPLES + "full.mdr", 5, 3, 6912, 16384, 0xFFFF, 0xFFFF},
    {SAMPLES + "protected.mdr", 0, 0, 108, 23813, 102, 0x8000},
    {SHARED + "zesarux-testmicrodrive.mdr", 0, 0, 107, 23813, 107, 1},
    {SHARED + "pico-if1-test_image_32blk.mdr", 0, 0, 17, 23813, 17, 10},
    {SHARED + "pico-if1-a1_180.mdr", 0, 0, 71, 23813, 71, 10},
    {SHARED + "pico-if1-a1_180.mdr", 1, 3, 32768, 32768, 0xFFFF, 0xFFFF},
};

TEST(SampleHeaders, file_headers_of_record_zero)
{
    for (const ExpectedHeader& want : HEADERS) {
        if (skipped_without_shared(want.path))
            continue;
        SCOPED_TRACE(want.path + " file " + std::to_string(want.file));
        ASSERT_TRUE(load(want.path));
        ASSERT_TRUE(build_catalogue_tables(image, catalogue));
        ASSERT_GT(catalogue.file_count, want.file);
        const uint8_t* first = sector_at(image, first_sector(catalogue, want.file));
        ASSERT_EQ(record_number(first), 0);
        const uint8_t* header = sector_data(first);
        EXPECT_EQ(file_type(header), want.file_type);
        EXPECT_EQ(file_length(header), want.file_length);
        EXPECT_EQ(start_address(header), want.start_address);
        EXPECT_EQ(program_length(header), want.program_length);
        EXPECT_EQ(autostart_line(header), want.autostart_line);
    }
}

// ---------------------------------------------------------------------------
// crowded.mdr: 254 one-record files, listed by the rule its README gives

TEST(SampleCrowded, one_file_per_sector)
{
    ASSERT_TRUE(load(SAMPLES + "crowded.mdr"));
    ASSERT_EQ(image.sector_count, 254);
    ASSERT_TRUE(build_catalogue_tables(image, catalogue));
    EXPECT_EQ(name_text(cartridge_name(sector_at(image, catalogue.name_sector))), "CROWDED   ");
    ASSERT_EQ(catalogue.file_count, 254);
    for (int k = 0; k < 254; ++k) {
        SCOPED_TRACE("position " + std::to_string(k));
        bool stream = k % 3 == 2;
        char name[16];
        std::snprintf(name, sizeof name, "%c%03d      ", stream ? 's' : 'c', k);
        char line[16];
        int line_length = std::snprintf(line, sizeof line, "Stream %d", k);
        EXPECT_EQ(entry_name(k), name);
        EXPECT_EQ(file_kind_is_file(image, catalogue, k), !stream);
        EXPECT_EQ(catalogue.entries[k].file_size, stream ? line_length + 1 : 29 + k);
        EXPECT_FALSE(damaged(image, catalogue, k));
        EXPECT_EQ(chain(k), std::vector<int>{k});
        EXPECT_EQ(catalogue.sector_status[k], SECTOR_TAKEN);
        EXPECT_EQ(catalogue.sector_owner[k], k + 1);
    }
    // Two bytes per run: the chain table is as full as it ever gets.
    EXPECT_EQ(catalogue.entries[253].chain_offset, 506);
}

}  // namespace
