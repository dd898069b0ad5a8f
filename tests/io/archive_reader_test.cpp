// Cartridges read from zip and gzip files, and every bad archive refused
// with its reason before more is unpacked than the largest cartridge.
#include <gtest/gtest.h>
#include <cstring>
#include "io/archive_reader.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_files.h"
#include "tests/support/zip_builder.h"

namespace {

CartridgeImage image;

std::vector<uint8_t> sample(const char* name) { return read_whole_file(SAMPLES + name); }

bool image_holds(const std::vector<uint8_t>& bytes)
{
    return bytes.size() == size_t(image_byte_count(image)) &&
           std::memcmp(image.storage, bytes.data(), bytes.size()) == 0;
}

ArchiveResult read_member(const std::string& zip, const char* name)
{
    std::vector<ZipMember> members;
    ArchiveResult listed = list_zip_members(zip.c_str(), members);
    if (listed.status != ARCHIVE_OK)
        return listed;
    for (const ZipMember& m : members)
        if (m.name == name)
            return read_zip_cartridge(zip.c_str(), m, image);
    return {ARCHIVE_NO_MEMBER, {}, 0, 0, 0};
}

TEST(ArchiveReader, ZipMembersStoredOrDeflatedGiveTheCartridgesByteForByte)
{
    TempFolder folder;
    const std::string zip = folder / "games.zip";
    const std::vector<uint8_t> healthy = sample("healthy.mdr");
    const std::vector<uint8_t> full = sample("full.mdr");
    ZipEntry stored = {"stored/Full.MDR", full};
    stored.deflated = false;
    write_whole_file(zip, zip_bytes({{"healthy.mdr", healthy}, {"folder/", {}}, stored, {"README.txt", {'h', 'i'}}}));

    std::vector<ZipMember> members;
    ASSERT_EQ(list_zip_members(zip.c_str(), members).status, ARCHIVE_OK);
    ASSERT_EQ(members.size(), 3u) << "folders are left out";
    EXPECT_TRUE(member_is_cartridge(members[0].name));
    EXPECT_TRUE(member_is_cartridge(members[1].name));
    EXPECT_FALSE(member_is_cartridge(members[2].name));

    ArchiveResult r = read_member(zip, "healthy.mdr");
    ASSERT_EQ(r.status, ARCHIVE_OK);
    EXPECT_EQ(r.sector_count, image.sector_count);
    EXPECT_TRUE(image_holds(healthy));
    ASSERT_EQ(read_member(zip, "stored/Full.MDR").status, ARCHIVE_OK);
    EXPECT_TRUE(image_holds(full));
    r = read_member(zip, "README.txt");
    EXPECT_EQ(r.status, ARCHIVE_NOT_MDR);
    EXPECT_EQ(r.size, 2u);
}

TEST(ArchiveReader, GzipGivesItsOneCartridge)
{
    TempFolder folder;
    const std::vector<uint8_t> healthy = sample("healthy.mdr");
    const std::string gz = folder / "healthy.mdr.gz";
    write_whole_file(gz, gzip_bytes(healthy));
    ASSERT_EQ(read_gzip_cartridge(gz.c_str(), image).status, ARCHIVE_OK);
    EXPECT_TRUE(image_holds(healthy));

    std::vector<uint8_t> cut = gzip_bytes(healthy);
    cut.resize(cut.size() / 2);
    write_whole_file(gz, cut);
    EXPECT_EQ(read_gzip_cartridge(gz.c_str(), image).status, ARCHIVE_DAMAGED);
    const std::string nested = folder / "games.zip.gz";
    write_whole_file(nested, gzip_bytes(zip_bytes({{"healthy.mdr", healthy}})));
    EXPECT_EQ(read_gzip_cartridge(nested.c_str(), image).status, ARCHIVE_NESTED);
}

// Each bad member gets its own reason; the archive's other members still read.
TEST(ArchiveReader, BadMembersAreRefusedEachWithItsReason)
{
    const std::vector<uint8_t> healthy = sample("healthy.mdr");
    // 8 MB of zeros deflate to a few KB: a bomb that claims to be a cartridge.
    ZipEntry bomb = {"bomb.mdr", std::vector<uint8_t>(8 << 20, 0)};
    bomb.claimed_size = int64_t(healthy.size());
    ZipEntry claims_too_much = {"large.mdr", healthy};
    claims_too_much.claimed_size = CARTRIDGE_STORAGE_SIZE + 1;
    ZipEntry encrypted = {"secret.mdr", healthy};
    encrypted.flags = 1;
    ZipEntry other_method = {"lzma.mdr", healthy};
    other_method.method = 14;
    ZipEntry wrong_crc = {"crc.mdr", healthy};
    wrong_crc.wrong_crc = true;
    const struct {
        ZipEntry entry;
        ArchiveStatus status;
    } cases[] = {
        {bomb, ARCHIVE_TOO_LARGE},
        {claims_too_much, ARCHIVE_TOO_LARGE},
        {encrypted, ARCHIVE_ENCRYPTED},
        {other_method, ARCHIVE_METHOD},
        {wrong_crc, ARCHIVE_DAMAGED},
        {{"../escape.mdr", healthy}, ARCHIVE_UNSAFE_NAME},
        {{"a/../../escape.mdr", healthy}, ARCHIVE_UNSAFE_NAME},
        {{"/etc/root.mdr", healthy}, ARCHIVE_UNSAFE_NAME},
        {{"C:\\root.mdr", healthy}, ARCHIVE_UNSAFE_NAME},
        {{"inner.zip", healthy}, ARCHIVE_NESTED},
        {{"inner.MDR.GZ", healthy}, ARCHIVE_NESTED},
        {{"odd.mdr", {1, 2, 3}}, ARCHIVE_NOT_MDR},
    };
    TempFolder folder;
    const std::string zip = folder / "bad.zip";
    std::vector<ZipEntry> entries;
    for (const auto& c : cases)
        entries.push_back(c.entry);
    entries.push_back({"good.mdr", healthy});
    write_whole_file(zip, zip_bytes(entries));
    for (const auto& c : cases) {
        ArchiveResult r = read_member(zip, c.entry.name.c_str());
        EXPECT_EQ(r.status, c.status) << c.entry.name;
        if (c.status == ARCHIVE_TOO_LARGE) {
            EXPECT_LE(r.size, uint64_t(8 << 20) / 2) << "the bomb was not unpacked whole";
        }
        if (c.status == ARCHIVE_METHOD) {
            EXPECT_EQ(r.method, 14);
        }
    }
    ASSERT_EQ(read_member(zip, "good.mdr").status, ARCHIVE_OK);
    EXPECT_TRUE(image_holds(healthy));
}

TEST(ArchiveReader, DamagedArchivesAreNamedAsSuch)
{
    const std::vector<uint8_t> healthy = sample("healthy.mdr");
    const std::vector<uint8_t> whole = zip_bytes({{"healthy.mdr", healthy}});
    TempFolder folder;
    const std::string zip = folder / "x.zip";

    write_whole_file(zip, std::vector<uint8_t>(whole.begin(), whole.end() - 30));
    std::vector<ZipMember> members;
    EXPECT_EQ(list_zip_members(zip.c_str(), members).status, ARCHIVE_NOT_ZIP) << "cut before its end record";

    write_whole_file(zip, healthy);
    EXPECT_EQ(list_zip_members(zip.c_str(), members).status, ARCHIVE_NOT_ZIP) << "no zip at all";

    std::vector<uint8_t> spoiled = whole;
    spoiled[60] ^= 0xFF;  // inside the deflated bytes
    spoiled[61] ^= 0xFF;
    write_whole_file(zip, spoiled);
    EXPECT_EQ(read_member(zip, "healthy.mdr").status, ARCHIVE_DAMAGED);

    std::vector<uint8_t> zip64 = whole;
    zip64[zip64.size() - 6] = 0xFF;  // the directory's offset
    zip64[zip64.size() - 5] = 0xFF;
    zip64[zip64.size() - 4] = 0xFF;
    zip64[zip64.size() - 3] = 0xFF;
    write_whole_file(zip, zip64);
    EXPECT_EQ(list_zip_members(zip.c_str(), members).status, ARCHIVE_ZIP64);

    std::vector<uint8_t> beyond = whole;
    beyond[beyond.size() - 6] = 0xF0;  // a directory past the end record
    write_whole_file(zip, beyond);
    EXPECT_EQ(list_zip_members(zip.c_str(), members).status, ARCHIVE_DAMAGED);

    EXPECT_EQ(list_zip_members((folder / "missing.zip").c_str(), members).status, ARCHIVE_IO_FAILED);
}

TEST(ArchiveReader, MemberPathsSplitAtTheArchive)
{
    TempFolder folder;
    const std::string zip = folder / "games.zip";
    write_whole_file(zip, zip_bytes({{"a.mdr", sample("empty.mdr")}}));
    const struct {
        std::string path;
        bool split;
        std::string member;
    } cases[] = {
        {zip + "/Games.mdr", true, "Games.mdr"},
        {zip + "\\Games.mdr", true, "Games.mdr"},
        {zip + "/in/a folder/x.mdr", true, "in/a folder/x.mdr"},
        {zip, false, ""},
        {zip + "/", false, ""},
        {folder / "plain.mdr", false, ""},
    };
    for (const auto& c : cases) {
        std::string archive, member;
        EXPECT_EQ(split_member_path(c.path.c_str(), archive, member), c.split) << c.path;
        if (c.split) {
            EXPECT_EQ(archive, zip);
            EXPECT_EQ(member, c.member);
        }
    }
    EXPECT_EQ(archive_kind("x.ZIP"), ARCHIVE_ZIP);
    EXPECT_EQ(archive_kind("x.mdr.Gz"), ARCHIVE_GZIP);
    EXPECT_EQ(archive_kind("x.mdr"), ARCHIVE_NONE);
}

}  // namespace
