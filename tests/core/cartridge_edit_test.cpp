// delete_entry, rename_entry and relabel_cartridge on the samples and on small
// cartridges with damage laid on purpose: what each writes, that every other
// byte stays as it was, and each refusal with an image unchanged.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "image/add_file.h"
#include "image/cartridge_edit.h"
#include "tests/support/cartridge_builder.h"
#include "tests/support/image_files.h"
#include "tests/support/test_files.h"

namespace {

CartridgeImage image;
CartridgeImage before;
Catalogue catalogue;

using Positions = std::vector<int>;
using Bytes = std::vector<uint8_t>;

void load_sample(const char* file)
{
    ASSERT_TRUE(load_image(SAMPLES + file, image));
    ASSERT_TRUE(build_catalogue_tables(image, catalogue));
    before = image;
}

Bytes record_and_data(int p) { return Bytes(sector_at(image, p) + RECORD_FLAG, sector_at(image, p) + SECTOR_SIZE); }
const Bytes FREE_RECORD(SECTOR_SIZE - RECORD_FLAG, 0);

int plain_sum(const uint8_t* p, int n)
{
    int s = 0;
    for (int i = 0; i < n; ++i)
        s += p[i];
    return s % 255;
}

struct DeleteCase {
    const char* what;
    const char* sample;
    int entry;
    Positions chain;
    Positions still_bad;  // chain sectors whose header was invalid: cleared, still bad
};

TEST(DeleteEntry, ItsSectorsBecomeFreeAndNothingElseChanges)
{
    const DeleteCase cases[] = {
        {"a file", "healthy.mdr", 1, {10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36}, {}},
        {"a stream", "healthy.mdr", 4, {50, 52}, {}},
        {"a file with a bad data checksum", "damaged.mdr", 3, {16, 18}, {}},
        {"a file with an invalid header on record 1", "damaged.mdr", 5, {27, 29}, {29}},
        {"record 1 before record 0", "damaged.mdr", 4, {24, 22}, {}},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.what);
        load_sample(c.sample);
        const int entries = catalogue.file_count;
        EditResult result = delete_entry(image, catalogue, c.entry, false);
        ASSERT_EQ(result.verdict, EDIT_DONE);
        EXPECT_EQ(result.sectors_changed, int(c.chain.size()));
        build_catalogue_tables(image, catalogue);
        EXPECT_EQ(catalogue.file_count, entries - 1);
        for (int p : c.chain) {
            SCOPED_TRACE(p);
            EXPECT_EQ(std::memcmp(sector_at(image, p), sector_at(before, p), RECORD_FLAG), 0);
            EXPECT_EQ(record_and_data(p), FREE_RECORD);
            const bool bad = std::count(c.still_bad.begin(), c.still_bad.end(), p) > 0;
            EXPECT_EQ(catalogue.sector_status[p], bad ? SECTOR_BAD | SECTOR_TAKEN : SECTOR_FREE | SECTOR_TAKEN);
        }
        EXPECT_EQ(difference_outside(before, image, c.chain), "");
    }
}

TEST(RenameEntry, EverySectorOfTheChainGetsTheNameAndARightChecksumStaysRight)
{
    load_sample("damaged.mdr");
    // badsum: record 0 at 16 has a wrong data checksum, which a rename leaves alone.
    EditResult result = rename_entry(image, catalogue, 3, padded_name("renamed").bytes, false);
    ASSERT_EQ(result.verdict, EDIT_DONE);
    EXPECT_EQ(result.sectors_changed, 2);
    for (int p : {16, 18}) {
        const uint8_t* s = sector_at(image, p);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(s + FILE_NAME), 10), "renamed   ");
        EXPECT_EQ(s[RECORD_CHECKSUM], plain_sum(s + RECORD_FLAG, 14));
        EXPECT_EQ(std::memcmp(s + DATA, sector_at(before, p) + DATA, SECTOR_DATA_SIZE + 1), 0);
    }
    EXPECT_EQ(difference_outside(before, image, {16, 18}), "");
    build_catalogue_tables(image, catalogue);
    const int e = entry_named(image, catalogue, padded_name("renamed").bytes);
    ASSERT_EQ(e, 3);
    EXPECT_TRUE(damaged(image, catalogue, e));
    EXPECT_EQ(catalogue.sector_status[16], SECTOR_BAD | SECTOR_TAKEN);
    EXPECT_EQ(catalogue.sector_status[18], SECTOR_TAKEN);
}

TEST(RenameEntry, AWrongRecordChecksumStaysWrongByTheSameAmount)
{
    format_cartridge(image, 10);
    lay_records(image, 0, "012d", "old");
    uint8_t* off_by_3 = sector_at(image, 1);
    off_by_3[RECORD_CHECKSUM] = uint8_t((off_by_3[RECORD_CHECKSUM] + 3) % 255);
    sector_at(image, 2)[RECORD_CHECKSUM] = 255;
    ASSERT_TRUE(build_catalogue_tables(image, catalogue));
    ASSERT_EQ(catalogue.file_count, 1);
    ASSERT_EQ(chain_length(catalogue, 0), 4);
    before = image;

    ASSERT_EQ(rename_entry(image, catalogue, 0, padded_name("new name").bytes, false).verdict, EDIT_DONE);
    struct { int position; int distance; } expected[] = {{0, 0}, {1, 3}, {3, 0}};
    for (auto x : expected) {
        const uint8_t* s = sector_at(image, x.position);
        EXPECT_EQ(s[RECORD_CHECKSUM], (plain_sum(s + RECORD_FLAG, 14) + x.distance) % 255) << x.position;
    }
    EXPECT_EQ(sector_at(image, 2)[RECORD_CHECKSUM], 255);
    EXPECT_EQ(difference_outside(before, image, {0, 1, 2, 3}), "");
    build_catalogue_tables(image, catalogue);
    EXPECT_EQ(catalogue.sector_status[1] & SECTOR_BAD, SECTOR_BAD);
    EXPECT_EQ(catalogue.sector_status[2] & SECTOR_BAD, SECTOR_BAD);
    EXPECT_EQ(catalogue.sector_status[3] & SECTOR_BAD, 0);
}

TEST(RelabelCartridge, ValidHeadersGetTheNameAndInvalidOnesStayAsTheyWere)
{
    load_sample("damaged.mdr");
    EditResult result = relabel_cartridge(image, padded_name("RELABEL").bytes, false);
    ASSERT_EQ(result.verdict, EDIT_DONE);
    EXPECT_EQ(result.sectors_changed, 58);
    for (int p = 0; p < image.sector_count; ++p) {
        SCOPED_TRACE(p);
        const uint8_t* s = sector_at(image, p);
        const uint8_t* old = sector_at(before, p);
        EXPECT_EQ(std::memcmp(s, old, CARTRIDGE_NAME), 0);
        EXPECT_EQ(std::memcmp(s + RECORD_FLAG, old + RECORD_FLAG, SECTOR_SIZE - RECORD_FLAG), 0);
        if (p == 29 || p == 52) {  // header flag clear; header checksum off
            EXPECT_EQ(std::memcmp(s, old, SECTOR_SIZE), 0);
            continue;
        }
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(s + CARTRIDGE_NAME), 10), "RELABEL   ");
        EXPECT_EQ(s[HEADER_CHECKSUM], plain_sum(s, 14));
    }
    EXPECT_EQ(write_protect(image), write_protect(before));
}

// Every edit refused, each leaving the image as it was.
struct RefusedCase {
    const char* what;
    const char* sample;
    EditResult (*edit)(bool force);
    EditVerdict verdict;
    int other;
};

EditResult delete_first(bool force) { return delete_entry(image, catalogue, 0, force); }
EditResult delete_none(bool force) { return delete_entry(image, catalogue, catalogue.file_count, force); }
EditResult delete_minus_one(bool force) { return delete_entry(image, catalogue, -1, force); }
EditResult rename_first(bool force) { return rename_entry(image, catalogue, 0, padded_name("x").bytes, force); }
EditResult rename_none(bool force) { return rename_entry(image, catalogue, 7, padded_name("x").bytes, force); }
EditResult rename_to_scores(bool force) { return rename_entry(image, catalogue, 0, padded_name("scores").bytes, force); }
EditResult rename_to_log(bool force) { return rename_entry(image, catalogue, 5, padded_name("log").bytes, force); }
EditResult relabel(bool force) { return relabel_cartridge(image, padded_name("X").bytes, force); }

TEST(CartridgeEdit, RefusalsChangeNothing)
{
    const RefusedCase cases[] = {
        {"delete, protected", "protected.mdr", delete_first, EDIT_WRITE_PROTECTED, -1},
        {"delete, no such entry", "healthy.mdr", delete_none, EDIT_NO_SUCH_ENTRY, -1},
        {"delete, entry -1", "healthy.mdr", delete_minus_one, EDIT_NO_SUCH_ENTRY, -1},
        {"rename, protected", "protected.mdr", rename_first, EDIT_WRITE_PROTECTED, -1},
        {"rename, no such entry", "healthy.mdr", rename_none, EDIT_NO_SUCH_ENTRY, -1},
        {"rename to a file's name", "healthy.mdr", rename_to_scores, EDIT_NAME_TAKEN, 2},
        {"rename to a stream's name", "healthy.mdr", rename_to_log, EDIT_NAME_TAKEN, 4},
        {"relabel, protected", "protected.mdr", relabel, EDIT_WRITE_PROTECTED, -1},
        {"relabel, no sectors", "empty.mdr", relabel, EDIT_NO_VALID_HEADER, -1},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(load_image(SAMPLES + c.sample, image));
        build_catalogue_tables(image, catalogue);
        before = image;
        EditResult result = c.edit(false);
        EXPECT_EQ(result.verdict, c.verdict);
        EXPECT_EQ(result.other, c.other);
        EXPECT_EQ(std::memcmp(&image, &before, sizeof image), 0);
    }
}

TEST(CartridgeEdit, RelabelWithNoValidHeaderIsRefused)
{
    format_cartridge(image, 6);
    for (int p = 0; p < 6; ++p)
        sector_at(image, p)[HEADER_CHECKSUM] ^= 1;
    before = image;
    EXPECT_EQ(relabel_cartridge(image, padded_name("X").bytes, true).verdict, EDIT_NO_VALID_HEADER);
    EXPECT_EQ(std::memcmp(&image, &before, sizeof image), 0);
}

TEST(CartridgeEdit, ForcingWritesOnAProtectedCartridgeAndKeepsItProtected)
{
    for (auto edit : {delete_first, rename_first, relabel}) {
        load_sample("protected.mdr");
        EXPECT_EQ(edit(true).verdict, EDIT_DONE);
        EXPECT_NE(std::memcmp(&image, &before, sizeof image), 0);
        EXPECT_EQ(write_protect(image), 1);
    }
}

TEST(CartridgeEdit, ProtectingRefusesEveryChangeAndUnprotectingAllowsThem)
{
    load_sample("healthy.mdr");
    set_write_protect(image, true);
    before = image;
    EXPECT_EQ(delete_first(false).verdict, EDIT_WRITE_PROTECTED);
    EXPECT_EQ(rename_first(false).verdict, EDIT_WRITE_PROTECTED);
    EXPECT_EQ(relabel(false).verdict, EDIT_WRITE_PROTECTED);
    NewEntry entry;
    new_stream_entry(padded_name("s").bytes, nullptr, 0, entry);
    EXPECT_EQ(add_entries(image, catalogue, &entry, 1, {false, false}).verdict, ADD_WRITE_PROTECTED);
    EXPECT_EQ(std::memcmp(&image, &before, sizeof image), 0);
    set_write_protect(image, false);
    EXPECT_EQ(image.storage[SECTOR_SIZE * image.sector_count], 0);
    EXPECT_EQ(add_entries(image, catalogue, &entry, 1, {false, false}).verdict, ADD_DONE);
}

}  // namespace
