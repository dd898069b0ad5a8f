// The platform's files, on every platform the program is built for (under
// Wine for Windows): cartridges read whole, the safe writer's every outcome,
// UTF-8 names, folders and file identity.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "io/file_io.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

CartridgeImage image;
SafeFile safe;

// A temporary folder, and the names found in it.
struct Scratch : TempFolder {
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const fs::directory_entry& e : fs::directory_iterator(path))
            found.push_back(e.path().filename().u8string());
        std::sort(found.begin(), found.end());
        return found;
    }
};

void write_file(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(fs::u8path(path), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> read_file(const std::string& path)
{
    std::ifstream in(fs::u8path(path), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// `size` bytes of a pattern that shows any byte out of place.
std::vector<uint8_t> counting_bytes(size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(i * 7);
    return bytes;
}

TEST(ReadCartridgeFile, the_size_test_then_the_whole_image)
{
    Scratch scratch;
    struct Case { size_t size; IoStatus status; int sector_count; };
    const Case cases[] = {
        {0, IO_NOT_MDR, 0},          {1, IO_OK, 0},           {544, IO_OK, 1},
        {545, IO_NOT_MDR, 0},        {543 * 254 + 1, IO_OK, 254},
        {543 * 255 + 1, IO_TOO_MANY_SECTORS, 255},
    };
    for (const Case& c : cases) {
        std::string path = scratch / "c.mdr";
        std::vector<uint8_t> bytes = counting_bytes(c.size);
        write_file(path, bytes);
        std::memset(&image, 0xEE, sizeof image);
        IoResult r = read_cartridge_file(path.c_str(), image);
        EXPECT_EQ(r.status, c.status) << c.size;
        if (c.status != IO_OK) {
            EXPECT_EQ(r.file_size, c.size);
            EXPECT_EQ(r.sector_count, c.sector_count) << c.size;
            continue;
        }
        EXPECT_EQ(image.sector_count, c.sector_count);
        EXPECT_EQ(std::memcmp(image.storage, bytes.data(), bytes.size()), 0) << c.size;
        EXPECT_EQ(image.storage[bytes.size()], 0xEE) << "read beyond the file, size " << c.size;
    }
}

// A dump to merge: its whole sectors and a write-protect byte when one
// follows them, nothing past them read; write_protect 0 when none follows.
TEST(ReadDumpFile, the_whole_sectors_of_any_size_and_nothing_past_them)
{
    Scratch scratch;
    struct Case { size_t size; IoStatus status; int sector_count; bool has_write_protect; };
    const Case cases[] = {
        {0, IO_OK, 0, false},        {1, IO_OK, 0, true},     {543, IO_OK, 1, false},
        {544, IO_OK, 1, true},       {1000, IO_OK, 1, false}, {543 * 254 + 542, IO_OK, 254, false},
        {543 * 255, IO_TOO_MANY_SECTORS, 255, false},
    };
    for (const Case& c : cases) {
        std::string path = scratch / "d.mdr";
        std::vector<uint8_t> bytes = counting_bytes(c.size);
        write_file(path, bytes);
        std::memset(&image, 0xEE, sizeof image);
        IoResult r = read_dump_file(path.c_str(), image);
        EXPECT_EQ(r.status, c.status) << c.size;
        EXPECT_EQ(r.file_size, c.size);
        EXPECT_EQ(r.sector_count, c.sector_count) << c.size;
        if (c.status != IO_OK)
            continue;
        EXPECT_EQ(image.sector_count, c.sector_count);
        const size_t read = size_t(543 * c.sector_count) + c.has_write_protect;
        if (read > 0)
            EXPECT_EQ(std::memcmp(image.storage, bytes.data(), read), 0) << c.size;
        EXPECT_EQ(image.storage[read], c.has_write_protect ? 0xEE : 0) << "past the dump's bytes, size " << c.size;
        if (read + 1 < sizeof image.storage)
            EXPECT_EQ(image.storage[read + 1], 0xEE) << "read past the dump's bytes, size " << c.size;
    }
}

TEST(ReadCartridgeFile, a_folder_or_no_file_fails_with_the_systems_reason)
{
    Scratch scratch;
    fs::create_directory(fs::u8path(scratch / "folder"));
    for (const char* name : {"folder", "missing.mdr"}) {
        IoResult r = read_cartridge_file((scratch / name).c_str(), image);
        EXPECT_EQ(r.status, IO_FAILED) << name;
        EXPECT_NE(r.error, 0) << name;
        char text[ERROR_TEXT_BUFFER];
        EXPECT_GT(std::strlen(system_error_text(r.error, text)), 5u) << name;
        EXPECT_EQ(std::strchr(text, '\n'), nullptr) << text;
    }
}

// Any file read whole into the room given, and not read at all when it is larger.
TEST(ReadInputFile, the_whole_file_when_it_fits)
{
    Scratch scratch;
    constexpr uint64_t ROOM = 1000;
    struct Case { size_t size; IoStatus status; };
    const Case cases[] = {{0, IO_OK}, {1, IO_OK}, {999, IO_OK}, {1000, IO_OK}, {1001, IO_TOO_LARGE}, {70000, IO_TOO_LARGE}};
    for (const Case& c : cases) {
        std::string path = scratch / "in.tap";
        std::vector<uint8_t> bytes = counting_bytes(c.size);
        write_file(path, bytes);
        std::vector<uint8_t> room(ROOM + 1, 0xEE);
        uint64_t count = 12345;
        IoResult r = read_input_file(path.c_str(), room.data(), ROOM, count);
        EXPECT_EQ(r.status, c.status) << c.size;
        if (c.status != IO_OK) {
            EXPECT_EQ(r.file_size, c.size);
            EXPECT_EQ(room, std::vector<uint8_t>(ROOM + 1, 0xEE)) << "nothing read, size " << c.size;
            continue;
        }
        EXPECT_EQ(count, c.size);
        EXPECT_EQ(std::vector<uint8_t>(room.begin(), room.begin() + long(c.size)), bytes);
        EXPECT_EQ(room[c.size], 0xEE) << "read beyond the file, size " << c.size;
    }
    for (const char* name : {"folder", "missing.tap"}) {
        if (std::string(name) == "folder")
            fs::create_directory(fs::u8path(scratch / name));
        uint8_t room[16];
        uint64_t count = 0;
        IoResult r = read_input_file((scratch / name).c_str(), room, sizeof room, count);
        EXPECT_EQ(r.status, IO_FAILED) << name;
        EXPECT_NE(r.error, 0) << name;
    }
}

// The window tells a file it cannot open from one that opened but could not be read,
// and keeps its image when the read stops before the image's bytes.
TEST(ReadSteps, a_failure_names_its_step_and_an_early_one_keeps_the_image)
{
    Scratch scratch;
    fs::create_directory(fs::u8path(scratch / "folder"));
    write_file(scratch / "two.mdr", {1, 2});
    struct Case {
        const char* what;
        const char* name;
        IoStatus status;
        IoStep step;
    };
    const Case cases[] = {
        {"no such file", "missing.mdr", IO_FAILED, IO_AT_OPEN},
#ifdef _WIN32
        {"a folder does not open", "folder", IO_FAILED, IO_AT_OPEN},
#else
        {"a folder opens but has no file's size", "folder", IO_FAILED, IO_AT_SIZE},
#endif
        {"a size refused", "two.mdr", IO_NOT_MDR, IO_AT_SIZE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = scratch / c.name;
        std::memset(&image, 0xEE, sizeof image);
        image.sector_count = 7;
        IoResult r = read_cartridge_file(path.c_str(), image);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.step, c.step);
        EXPECT_EQ(image.sector_count, 7);
        EXPECT_EQ(image.storage[0], 0xEE);
        uint8_t room[1];
        uint64_t count = 0;
        IoResult input = read_input_file(path.c_str(), room, sizeof room, count);
        EXPECT_EQ(input.status, c.status == IO_NOT_MDR ? IO_TOO_LARGE : c.status);
        EXPECT_EQ(input.step, c.step);
    }
}

// What a folder holds after each way a safe write can end, one after another
// on the same target.
TEST(SafeFile, commit_replaces_only_when_told_and_leaves_nothing_else)
{
    Scratch scratch;
    const std::string target = scratch / "out.tap";
    const std::vector<uint8_t> first = {1, 2, 3};
    const std::vector<uint8_t> second = {4, 5, 6, 7};
    enum Ending { KEEP, REPLACE, ABANDON };
    struct Step {
        const char* what;
        std::vector<uint8_t> bytes;
        Ending ending;
        IoStatus status;
        std::vector<uint8_t> after;  // the target's bytes
    };
    const Step steps[] = {
        {"a new file", first, KEEP, IO_OK, first},
        {"kept when it exists", second, KEEP, IO_TARGET_EXISTS, first},
        {"abandoned", second, ABANDON, IO_OK, first},
        {"replaced", second, REPLACE, IO_OK, second},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_EQ(begin_safe_file(safe, target.c_str()).status, IO_OK);
        EXPECT_EQ(scratch.names().size(), path_exists(target.c_str()) ? 2u : 1u)
            << "the temporary lies beside the target";
        // In two writes, so that the second follows the first.
        ASSERT_EQ(write_safe_file(safe, step.bytes.data(), 1).status, IO_OK);
        ASSERT_EQ(write_safe_file(safe, step.bytes.data() + 1, int(step.bytes.size()) - 1).status, IO_OK);
        if (step.ending == ABANDON)
            abandon_safe_file(safe);
        else
            EXPECT_EQ(commit_safe_file(safe, step.ending == REPLACE).status, step.status);
        EXPECT_EQ(read_file(target), step.after);
        EXPECT_EQ(scratch.names(), std::vector<std::string>{"out.tap"});
    }
}

// A spool: bytes written to one temporary, then copied after others into a
// second file, larger than one piece of the copy, and gone either way.
TEST(SafeFile, a_temporary_appended_to_another_file_keeps_its_bytes_and_goes)
{
    Scratch scratch;
    const std::string target = scratch / "page.html";
    static SafeFile spool;
    const std::vector<uint8_t> body = counting_bytes(200000);
    ASSERT_EQ(begin_safe_file(spool, target.c_str()).status, IO_OK);
    ASSERT_EQ(write_safe_file(spool, body.data(), int(body.size())).status, IO_OK);
    ASSERT_EQ(begin_safe_file(safe, target.c_str()).status, IO_OK);
    ASSERT_EQ(write_safe_file(safe, "head", 4).status, IO_OK);
    const IoResult appended = append_temporary(spool, safe);
    EXPECT_EQ(appended.status, IO_OK);
    EXPECT_EQ(appended.file_size, body.size());
    ASSERT_EQ(write_safe_file(safe, "tail", 4).status, IO_OK);
    ASSERT_EQ(commit_safe_file(safe, false).status, IO_OK);
    std::vector<uint8_t> expected = {'h', 'e', 'a', 'd'};
    expected.insert(expected.end(), body.begin(), body.end());
    expected.insert(expected.end(), {'t', 'a', 'i', 'l'});
    EXPECT_EQ(read_file(target), expected);
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"page.html"});

    // Into a file no longer open: both temporaries go, the target stays as it was.
    ASSERT_EQ(begin_safe_file(spool, target.c_str()).status, IO_OK);
    ASSERT_EQ(write_safe_file(spool, body.data(), 10).status, IO_OK);
    SafeFile closed = {};
    closed.handle = -1;
    EXPECT_NE(append_temporary(spool, closed).status, IO_OK);
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"page.html"});
    EXPECT_EQ(read_file(target), expected);
}

TEST(SafeFile, failures_leave_nothing_behind)
{
    Scratch scratch;
    std::string nowhere = scratch / "no/such/folder/out.tap";
    IoResult begun = begin_safe_file(safe, nowhere.c_str());
    EXPECT_EQ(begun.status, IO_FAILED);
    EXPECT_NE(begun.error, 0);
    EXPECT_EQ(write_safe_file(safe, "x", 1).status, IO_FAILED) << "nothing is open";

    // A folder in the target's place is refused before anything is written.
    fs::create_directory(fs::u8path(scratch / "taken"));
    IoResult taken = begin_safe_file(safe, (scratch / "taken").c_str());
    EXPECT_EQ(taken.status, IO_FAILED);
    EXPECT_NE(taken.error, 0);
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"taken"});
    EXPECT_TRUE(fs::is_empty(fs::u8path(scratch / "taken")));
}

TEST(SafeFile, names_beyond_ascii_are_written_and_read_as_utf8)
{
    Scratch scratch;
    const char* name = "caf\u00E9 \u00A3 \u2022.mdr";
    std::string path = scratch / name;
    std::vector<uint8_t> mdr = counting_bytes(544);
    ASSERT_EQ(begin_safe_file(safe, path.c_str()).status, IO_OK);
    ASSERT_EQ(write_safe_file(safe, mdr.data(), int(mdr.size())).status, IO_OK);
    ASSERT_EQ(commit_safe_file(safe, false).status, IO_OK);
    EXPECT_EQ(scratch.names(), std::vector<std::string>{name});
    EXPECT_TRUE(path_exists(path.c_str()));
    ASSERT_EQ(read_cartridge_file(path.c_str(), image).status, IO_OK);
    EXPECT_EQ(std::memcmp(image.storage, mdr.data(), mdr.size()), 0);
}

// Greek and Japanese names, outside any ANSI code page that holds the other: made,
// read by both readers, and replaced, all through UTF-8 paths.
TEST(SafeFile, greek_and_japanese_names_are_made_read_and_replaced)
{
    Scratch scratch;
    const char* names[] = {"\u03BA\u03B1\u03C3\u03AD\u03C4\u03B1.mdr",
                           "\u30AB\u30FC\u30C8\u30EA\u30C3\u30B8.mdr"};
    const std::vector<uint8_t> first = counting_bytes(544);
    const std::vector<uint8_t> second = counting_bytes(2 * 543 + 1);
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string path = scratch / name;
        for (const std::vector<uint8_t>* bytes : {&first, &second}) {
            ASSERT_EQ(begin_safe_file(safe, path.c_str()).status, IO_OK);
            ASSERT_EQ(write_safe_file(safe, bytes->data(), int(bytes->size())).status, IO_OK);
            ASSERT_EQ(commit_safe_file(safe, bytes == &second).status, IO_OK);
            ASSERT_EQ(read_cartridge_file(path.c_str(), image).status, IO_OK);
            EXPECT_EQ(image_byte_count(image), int(bytes->size()));
            EXPECT_EQ(std::memcmp(image.storage, bytes->data(), bytes->size()), 0);
            std::vector<uint8_t> room(second.size());
            uint64_t count = 0;
            ASSERT_EQ(read_input_file(path.c_str(), room.data(), room.size(), count).status, IO_OK);
            EXPECT_EQ(std::vector<uint8_t>(room.begin(), room.begin() + long(count)), *bytes);
        }
        EXPECT_TRUE(path_exists(path.c_str()));
        EXPECT_TRUE(same_file(path.c_str(), path.c_str()));
        EXPECT_EQ(read_file(path), second) << "as another program reads it";
        fs::remove(fs::u8path(path));
        EXPECT_TRUE(scratch.names().empty()) << "one file under that name, nothing beside it";
    }
}

TEST(Folders, made_once_and_never_over_a_file)
{
    Scratch scratch;
    std::string folder = scratch / "out";
    EXPECT_EQ(make_folder(folder.c_str()).status, IO_OK);
    EXPECT_TRUE(fs::is_directory(fs::u8path(folder)));
    EXPECT_EQ(make_folder(folder.c_str()).status, IO_OK) << "already there";
    write_file(scratch / "file", {1});
    EXPECT_EQ(make_folder((scratch / "file").c_str()).status, IO_FAILED);
    EXPECT_EQ(make_folder((scratch / "no/parent").c_str()).status, IO_FAILED);
}

TEST(Folders, made_with_every_missing_folder_above)
{
    Scratch scratch;
    std::string deep = scratch / "a/b/c";
    EXPECT_EQ(make_folders(deep.c_str()).status, IO_OK);
    EXPECT_TRUE(fs::is_directory(fs::u8path(deep)));
    EXPECT_EQ(make_folders(deep.c_str()).status, IO_OK) << "already there";
    EXPECT_EQ(make_folders((scratch / "a/b/d/").c_str()).status, IO_OK) << "a separator at the end";
    EXPECT_TRUE(fs::is_directory(fs::u8path(scratch / "a/b/d")));
    write_file(scratch / "file", {1});
    EXPECT_EQ(make_folders((scratch / "file/under").c_str()).status, IO_FAILED);
    EXPECT_EQ(read_file(scratch / "file"), std::vector<uint8_t>{1});
    EXPECT_EQ(scratch.names(), (std::vector<std::string>{"a", "file"}));
}

TEST(SameFile, by_identity_not_by_spelling)
{
    Scratch scratch;
    write_file(scratch / "a.mdr", {0});
    write_file(scratch / "b.mdr", {0});
    std::string a = scratch / "a.mdr";
    std::string a_again = (scratch.path / "." / "a.mdr").u8string();
    EXPECT_TRUE(same_file(a.c_str(), a_again.c_str()));
    EXPECT_FALSE(same_file(a.c_str(), (scratch / "b.mdr").c_str()));
    EXPECT_FALSE(same_file(a.c_str(), (scratch / "missing").c_str()));
}

}  // namespace

#ifndef _WIN32
// Replacing a file keeps what the user made of it: its permissions, and a symbolic link
// that leads to it.
TEST(SafeFile, a_replaced_file_keeps_its_permissions_and_its_link)
{
    Scratch scratch;
    const std::string real = scratch / "real.mdr";
    const std::string link = scratch / "link.mdr";
    write_file(real, {1, 2, 3});
    fs::permissions(fs::u8path(real), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(fs::u8path(real), fs::u8path(link));

    ASSERT_EQ(begin_safe_file(safe, link.c_str()).status, IO_OK);
    ASSERT_EQ(write_safe_file(safe, "new", 3).status, IO_OK);
    ASSERT_EQ(commit_safe_file(safe, true).status, IO_OK);

    EXPECT_TRUE(fs::is_symlink(fs::u8path(link))) << "the link is still a link";
    EXPECT_EQ(read_file(real), (std::vector<uint8_t>{'n', 'e', 'w'}));
    EXPECT_EQ(fs::status(fs::u8path(real)).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(scratch.names(), (std::vector<std::string>{"link.mdr", "real.mdr"}));
}

// SAFE_REPLACE_ENTRY: a link in the target's place is replaced by a file of its
// own, whatever it leads to, and nothing behind it changes.
TEST(SafeFile, replacing_the_entry_replaces_a_link_itself)
{
    Scratch scratch;
    write_file(scratch / "real", {1, 2, 3});
    fs::create_directory(fs::u8path(scratch / "folder"));
    const char* links[][2] = {{"to-file", "real"}, {"to-nothing", "missing"}, {"to-folder", "folder"}};
    for (const auto& link : links) {
        SCOPED_TRACE(link[0]);
        const std::string path = scratch / link[0];
        fs::create_symlink(fs::u8path(link[1]), fs::u8path(path));
        ASSERT_EQ(begin_safe_file(safe, path.c_str(), SAFE_REPLACE_ENTRY).status, IO_OK);
        ASSERT_EQ(write_safe_file(safe, "new", 3).status, IO_OK);
        ASSERT_EQ(commit_safe_file(safe, true).status, IO_OK);
        EXPECT_FALSE(fs::is_symlink(fs::u8path(path)));
        EXPECT_EQ(read_file(path), (std::vector<uint8_t>{'n', 'e', 'w'}));
    }
    EXPECT_EQ(read_file(scratch / "real"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(fs::is_empty(fs::u8path(scratch / "folder")));
    EXPECT_EQ(scratch.names(), (std::vector<std::string>{"folder", "real", "to-file", "to-folder", "to-nothing"}));
}
#endif
