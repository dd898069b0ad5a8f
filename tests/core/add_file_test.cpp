// add_entries: where records go, the bytes of each record, replacing, and
// every refusal with its numbers and an image unchanged byte for byte.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "image/add_file.h"
#include "image/blank_cartridge.h"
#include "image/cartridge_edit.h"
#include "tests/support/cartridge_builder.h"
#include "tests/support/image_files.h"
#include "tests/support/test_files.h"
#include "tests/support/tap_builder.h"

namespace {

CartridgeImage image;
CartridgeImage before;
Catalogue catalogue;

using Positions = std::vector<int>;

// A CODE file as SAVE *"m" CODE writes its FileHeader.
NewEntry code_entry(const char* name, const Bytes& payload, uint16_t start = 32768)
{
    NewEntry e;
    std::memcpy(e.name, padded_name(name).bytes, SPECTRUM_NAME_LENGTH);
    e.is_file = true;
    const uint8_t header[FILE_HEADER_SIZE] = {3, uint8_t(payload.size()), uint8_t(payload.size() >> 8),
                                              uint8_t(start), uint8_t(start >> 8), 0xFF, 0xFF, 0xFF, 0xFF};
    std::memcpy(e.file_header, header, sizeof header);
    e.payload = payload.data();
    e.payload_count = int(payload.size());
    return e;
}

NewEntry stream_entry(const char* name, const Bytes& data)
{
    NewEntry e;
    new_stream_entry(padded_name(name).bytes, data.data(), int(data.size()), e);
    return e;
}

void load_sample(const char* file)
{
    ASSERT_TRUE(load_image(SAMPLES + file, image));
}

void blank(int sectors)
{
    ASSERT_EQ(format_blank_cartridge(image, sectors, padded_name("BLANK").bytes).verdict, FORMAT_DONE);
}

AddResult add(const std::vector<NewEntry>& entries, AddOptions options = {false, false})
{
    build_catalogue_tables(image, catalogue);
    before = image;
    return add_entries(image, catalogue, entries.data(), int(entries.size()), options);
}

// The chain the catalogue finds for the entry of that name, after the change.
Positions chain_of(const char* name)
{
    build_catalogue_tables(image, catalogue);
    int e = entry_named(image, catalogue, padded_name(name).bytes);
    Positions p;
    if (e < 0)
        return p;
    for (int k = 0; k < chain_length(catalogue, e); ++k)
        p.push_back(chain_sector(catalogue, e, k));
    return p;
}

Bytes records_of(int count) { return pattern_bytes(count * SECTOR_DATA_SIZE - FILE_HEADER_SIZE, count); }

struct LayoutCase {
    const char* what;
    int sectors;
    const char* taken;  // one character a position: '.' free, 'u' a record of another file, 'b' bad
    std::vector<int> records;
    std::vector<Positions> expected;
};

TEST(AddFile, RecordsGoOnEveryOtherFreeSectorWhileThereIsRoom)
{
    const LayoutCase cases[] = {
        {"one file on a blank", 10, "..........", {3}, {{0, 2, 4}}},
        {"the second file goes on from the first", 10, "..........", {3, 2}, {{0, 2, 4}, {6, 8}}},
        {"tight: the gaps end when room runs out", 6, "......", {4}, {{0, 2, 4, 5}}},
        {"exactly full", 5, ".....", {5}, {{0, 1, 2, 3, 4}}},
        {"two files exactly full", 5, ".....", {2, 3}, {{0, 1}, {2, 3, 4}}},
        {"used and bad sectors are passed", 10, "uu.b......", {3}, {{2, 5, 7}}},
        {"a gap is a free sector, not a position", 12, "..u.u.u.u...", {3}, {{0, 3, 7}}},
        {"one record", 8, "........", {1}, {{0}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        blank(c.sectors);
        for (int p = 0; c.taken[p]; ++p) {
            if (c.taken[p] == 'u')
                lay_records(image, p, "a", ("u" + std::to_string(p)).c_str());
            if (c.taken[p] == 'b')
                sector_at(image, p)[HEADER_CHECKSUM] ^= 1;
        }
        std::vector<Bytes> payloads;
        for (int r : c.records)
            payloads.push_back(records_of(r));
        std::vector<NewEntry> entries;
        for (size_t i = 0; i < payloads.size(); ++i)
            entries.push_back(code_entry(("new" + std::to_string(i)).c_str(), payloads[i]));
        AddResult result = add(entries);
        ASSERT_EQ(result.verdict, ADD_DONE);
        Positions written;
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(chain_of(("new" + std::to_string(i)).c_str()), c.expected[i]) << i;
            written.insert(written.end(), c.expected[i].begin(), c.expected[i].end());
        }
        EXPECT_EQ(difference_outside(before, image, written), "");
    }
}

TEST(AddFile, DamagedCartridgeKeepsItsBadSectorsAndOtherFilesAsTheyWere)
{
    load_sample("damaged.mdr");
    const Bytes text = pattern_bytes(6 * SECTOR_DATA_SIZE, 9);
    ASSERT_EQ(add({stream_entry("added", text)}).verdict, ADD_DONE);
    // Position 3, the sector FORMAT left marked, lies between 2 and 4 and is passed.
    const Positions expected = {0, 2, 6, 10, 12, 15};
    EXPECT_EQ(chain_of("added"), expected);
    EXPECT_EQ(difference_outside(before, image, expected), "");
}

struct RecordShape {
    uint8_t flag;
    int number;
    int length;
};

struct BytesCase {
    const char* what;
    bool is_file;
    int payload;
    std::vector<RecordShape> records;
};

int plain_sum(const uint8_t* p, int n)
{
    int s = 0;
    for (int i = 0; i < n; ++i)
        s += p[i];
    return s % 255;
}

TEST(AddFile, RecordsHoldTheContentsInOrderWithTheEndMarkedOnTheLast)
{
    const BytesCase cases[] = {
        {"file of 9 + 503 bytes: one full record", true, 503, {{6, 0, 512}}},
        {"file of 9 + 504 bytes: a byte spills over", true, 504, {{4, 0, 512}, {6, 1, 1}}},
        {"file of its header alone", true, 0, {{6, 0, 9}}},
        {"file of two full records", true, 1015, {{4, 0, 512}, {6, 1, 512}}},
        {"empty stream", false, 0, {{2, 0, 0}}},
        {"stream of one full record", false, 512, {{2, 0, 512}}},
        {"stream one byte over", false, 513, {{0, 0, 512}, {2, 1, 1}}},
    };
    for (const BytesCase& c : cases) {
        SCOPED_TRACE(c.what);
        blank(10);
        const Bytes payload = pattern_bytes(c.payload, c.payload + 1);
        NewEntry entry = c.is_file ? code_entry("bytes", payload, 0x1234) : stream_entry("bytes", payload);
        ASSERT_EQ(add({entry}).verdict, ADD_DONE);
        // What a Spectrum would have written: the FileHeader, then the payload.
        Bytes contents = c.is_file ? Bytes{3, uint8_t(c.payload), uint8_t(c.payload >> 8), 0x34, 0x12, 0xFF, 0xFF,
                                           0xFF, 0xFF}
                                   : Bytes{};
        contents.resize(c.records.size() * SECTOR_DATA_SIZE, 0);
        std::copy(payload.begin(), payload.end(), contents.begin() + (c.is_file ? FILE_HEADER_SIZE : 0));
        for (size_t k = 0; k < c.records.size(); ++k) {
            SCOPED_TRACE(k);
            const uint8_t* s = sector_at(image, int(2 * k));
            const uint8_t* old = sector_at(before, int(2 * k));
            EXPECT_EQ(std::memcmp(s, old, RECORD_FLAG), 0) << "the header is not the add's to write";
            EXPECT_EQ(s[RECORD_FLAG], c.records[k].flag);
            EXPECT_EQ(s[RECORD_NUMBER], c.records[k].number);
            EXPECT_EQ(s[RECORD_LENGTH] | s[RECORD_LENGTH + 1] << 8, c.records[k].length);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(s + FILE_NAME), 10), "bytes     ");
            EXPECT_EQ(s[RECORD_CHECKSUM], plain_sum(s + RECORD_FLAG, 14));
            EXPECT_EQ(Bytes(s + DATA, s + DATA + SECTOR_DATA_SIZE),
                      Bytes(contents.begin() + long(k) * SECTOR_DATA_SIZE,
                            contents.begin() + long(k + 1) * SECTOR_DATA_SIZE));
            EXPECT_EQ(s[DATA_CHECKSUM], plain_sum(s + DATA, SECTOR_DATA_SIZE));
        }
        build_catalogue_tables(image, catalogue);
        ASSERT_EQ(catalogue.file_count, 1);
        EXPECT_FALSE(damaged(image, catalogue, 0));
        EXPECT_EQ(catalogue.entries[0].file_size, int(c.payload + (c.is_file ? 9 : 0)));
    }
}

struct RefusedCase {
    const char* what;
    void (*setup)();
    std::vector<NewEntry> (*entries)();
    AddOptions options;
    AddVerdict verdict;
    int item, other, needed, available;
};

// Payloads the refusal cases point into; they live as long as the test.
const Bytes SMALL = pattern_bytes(100, 1);
const Bytes ELEVEN_RECORDS = pattern_bytes(10 * SECTOR_DATA_SIZE + 1, 2);
const Bytes SIXTY_RECORDS = pattern_bytes(60 * SECTOR_DATA_SIZE, 3);
const Bytes THIRTY_RECORDS = pattern_bytes(30 * SECTOR_DATA_SIZE, 4);

void no_headers()
{
    blank(10);
    for (int p = 0; p < 10; ++p) {
        sector_at(image, p)[HEADER_FLAG] = 0;
        seal_sector(sector_at(image, p));
    }
}

TEST(AddFile, RefusalsCarryTheirNumbersAndChangeNothing)
{
    const RefusedCase cases[] = {
        {"no valid header", no_headers, [] { return std::vector<NewEntry>{stream_entry("s", SMALL)}; },
         {false, false}, ADD_NO_VALID_HEADER, -1, -1, 0, 0},
        {"no sectors at all", [] { load_sample("empty.mdr"); },
         [] { return std::vector<NewEntry>{stream_entry("s", SMALL)}; }, {false, true}, ADD_NO_VALID_HEADER, -1, -1, 0,
         0},
        {"write-protected", [] { load_sample("protected.mdr"); },
         [] { return std::vector<NewEntry>{stream_entry("s", SMALL)}; }, {false, false}, ADD_WRITE_PROTECTED, -1, -1, 0,
         0},
        {"write-protected comes before the name", [] { load_sample("protected.mdr"); },
         [] { return std::vector<NewEntry>{code_entry("bars", SMALL)}; }, {false, false}, ADD_WRITE_PROTECTED, -1, -1,
         0, 0},
        {"name of a file", [] { load_sample("healthy.mdr"); },
         [] { return std::vector<NewEntry>{stream_entry("new", SMALL), code_entry("scores", SMALL)}; }, {false, false},
         ADD_NAME_TAKEN, 1, 2, 0, 0},
        {"name of a stream", [] { load_sample("healthy.mdr"); },
         [] { return std::vector<NewEntry>{code_entry("log", SMALL)}; }, {false, false}, ADD_NAME_TAKEN, 0, 4, 0, 0},
        {"name of a damaged entry", [] { load_sample("damaged.mdr"); },
         [] { return std::vector<NewEntry>{code_entry("badsum", SMALL)}; }, {false, false}, ADD_NAME_TAKEN, 0, 3, 0, 0},
        {"one name twice in the call", [] { blank(20); },
         [] { return std::vector<NewEntry>{code_entry("a", SMALL), code_entry("b", SMALL), stream_entry("a", SMALL)}; },
         {false, false}, ADD_NAME_TWICE, 2, 0, 0, 0},
        {"twice even when replacing", [] { load_sample("healthy.mdr"); },
         [] { return std::vector<NewEntry>{code_entry("demo", SMALL), code_entry("demo", SMALL)}; }, {true, false},
         ADD_NAME_TWICE, 1, 0, 0, 0},
        {"more records than sectors", [] { blank(10); },
         [] { return std::vector<NewEntry>{stream_entry("a", SMALL), stream_entry("big", ELEVEN_RECORDS)}; },
         {false, false}, ADD_TOO_LARGE, 1, -1, 11, 10},
        {"not enough free", [] { load_sample("healthy.mdr"); },
         [] { return std::vector<NewEntry>{stream_entry("big", SIXTY_RECORDS)}; }, {false, false},
         ADD_NOT_ENOUGH_FREE, -1, -1, 60, 59},
        {"not enough free for the whole call", [] { load_sample("healthy.mdr"); },
         [] { return std::vector<NewEntry>{stream_entry("one", THIRTY_RECORDS), stream_entry("two", THIRTY_RECORDS)}; },
         {false, false}, ADD_NOT_ENOUGH_FREE, -1, -1, 60, 59},
        {"full cartridge", [] { load_sample("full.mdr"); },
         [] { return std::vector<NewEntry>{stream_entry("s", {})}; }, {false, false}, ADD_NOT_ENOUGH_FREE, -1, -1, 1, 0},
        {"the replaced sectors do not make room enough", [] { load_sample("healthy.mdr"); },
         [] { return std::vector<NewEntry>{stream_entry("log", pattern_bytes(62 * SECTOR_DATA_SIZE, 5))}; },
         {true, false}, ADD_NOT_ENOUGH_FREE, -1, -1, 62, 61},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.setup();
        const std::vector<NewEntry> entries = c.entries();
        AddResult result = add(entries, c.options);
        EXPECT_EQ(result.verdict, c.verdict);
        EXPECT_EQ(result.item, c.item);
        EXPECT_EQ(result.other, c.other);
        EXPECT_EQ(result.needed, c.needed);
        EXPECT_EQ(result.available, c.available);
        EXPECT_EQ(std::memcmp(&image, &before, sizeof image), 0);
    }
}

TEST(AddFile, ForcedOnAWriteProtectedCartridgeWritesAndKeepsTheProtection)
{
    load_sample("protected.mdr");
    AddResult result = add({code_entry("new", SMALL)}, {false, true});
    ASSERT_EQ(result.verdict, ADD_DONE);
    EXPECT_EQ(chain_of("new"), Positions{0});
    EXPECT_EQ(write_protect(image), 1);
    EXPECT_EQ(difference_outside(before, image, {0}), "");
}

Positions every_other(int first, int last)
{
    Positions p;
    for (int i = first; i <= last; i += 2)
        p.push_back(i);
    return p;
}

TEST(AddFile, ReplacingDeletesTheOldEntryInTheSameChange)
{
    load_sample("healthy.mdr");
    const Bytes smaller = pattern_bytes(600, 7);
    AddResult result = add({code_entry("screen", smaller, 16384)}, {true, false});
    ASSERT_EQ(result.verdict, ADD_DONE);
    EXPECT_EQ(result.replaced, 1);
    EXPECT_EQ(result.available, 59 + 14);
    EXPECT_EQ(chain_of("screen"), (Positions{0, 2}));
    EXPECT_EQ(catalogue.file_count, 6);
    // The old records at 10, 12, ... 36 are free sectors as FORMAT leaves them.
    Positions changed = every_other(10, 36);
    for (int p : changed) {
        SCOPED_TRACE(p);
        EXPECT_EQ(catalogue.sector_status[p], SECTOR_FREE | SECTOR_TAKEN);
        EXPECT_EQ(Bytes(sector_at(image, p) + RECORD_FLAG, sector_at(image, p) + SECTOR_SIZE),
                  Bytes(SECTOR_SIZE - RECORD_FLAG, 0));
    }
    changed.insert(changed.end(), {0, 2});
    EXPECT_EQ(difference_outside(before, image, changed), "");
}

TEST(AddFile, ReplacingEveryEntryOfTheName)
{
    load_sample("damaged.mdr");
    AddResult result = add({code_entry("gap", SMALL)}, {true, false});
    ASSERT_EQ(result.verdict, ADD_DONE);
    EXPECT_EQ(result.replaced, 2);
    EXPECT_EQ(chain_of("gap"), Positions{0});
    EXPECT_EQ(catalogue.file_count, 8);
    EXPECT_EQ(difference_outside(before, image, {0, 9, 13}), "");
}

TEST(AddFile, ReplacedSectorWithAnInvalidHeaderIsClearedButNotUsed)
{
    load_sample("damaged.mdr");
    // noflag: record 0 at 27, record 1 at 29 whose header flag is clear.
    AddResult result = add({code_entry("noflag", SMALL)}, {true, false});
    ASSERT_EQ(result.verdict, ADD_DONE);
    EXPECT_EQ(result.available, 43 + 1);
    EXPECT_EQ(chain_of("noflag"), Positions{0});
    EXPECT_EQ(std::memcmp(sector_at(image, 29), sector_at(before, 29), RECORD_FLAG), 0);
    EXPECT_EQ(Bytes(sector_at(image, 29) + RECORD_FLAG, sector_at(image, 29) + SECTOR_SIZE),
              Bytes(SECTOR_SIZE - RECORD_FLAG, 0));
    EXPECT_NE(catalogue.sector_status[29] & SECTOR_BAD, 0);
    EXPECT_EQ(difference_outside(before, image, {0, 27, 29}), "");
}

TEST(AddFile, ReplacingOnAFullCartridgeUsesTheFreedSectors)
{
    load_sample("full.mdr");
    const Bytes bank = pattern_bytes(32768, 99);
    AddResult result = add({code_entry("bank1", bank)}, {true, false});
    ASSERT_EQ(result.verdict, ADD_DONE);
    EXPECT_EQ(result.available, 65);
    // Exactly as many sectors as records: no gaps, the same sectors as before.
    EXPECT_EQ(chain_of("bank1"), every_other(2, 130));
    EXPECT_EQ(difference_outside(before, image, every_other(2, 130)), "");
    for (int e = 0; e < catalogue.file_count; ++e)
        EXPECT_FALSE(damaged(image, catalogue, e)) << e;
}

TEST(AddFile, FileFillingTheLastFreeSectorsAndOneRecordMore)
{
    blank(20);
    const Bytes fits = records_of(20);
    ASSERT_EQ(add({code_entry("fits", fits)}).verdict, ADD_DONE);
    EXPECT_EQ(chain_of("fits").size(), 20u);
    blank(20);
    const Bytes over = pattern_bytes(20 * SECTOR_DATA_SIZE - FILE_HEADER_SIZE + 1, 3);
    AddResult result = add({code_entry("over", over)});
    EXPECT_EQ(result.verdict, ADD_TOO_LARGE);
    EXPECT_EQ(result.needed, 21);
}

}  // namespace
