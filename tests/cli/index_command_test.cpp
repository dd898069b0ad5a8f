// loopcart-cli index: rows that hold what list says, the same rows from a
// folder, a zip and gzip files, bad archives and unreadable files named in
// the index without stopping the rest, the exit statuses, and outputs that
// are replaced only with --force and never left half written.
#include <gtest/gtest.h>
#include <filesystem>
#include <nlohmann/json.hpp>
#include "tests/cli/cli_run.h"
#include "tests/support/zip_builder.h"

namespace {

const char* const SAMPLE_NAMES[] = {"crowded.mdr", "damaged.mdr", "empty.mdr", "full.mdr", "healthy.mdr",
                                    "protected.mdr"};

std::vector<uint8_t> sample(const char* name) { return read_whole_file(SAMPLES + name); }

nlohmann::json rows_of(const std::string& path)
{
    const std::vector<uint8_t> bytes = read_whole_file(path);
    return nlohmann::json::parse(bytes.begin(), bytes.end());
}

// The rows without where they were read from, for comparing a folder with an archive.
nlohmann::json without_places(nlohmann::json rows)
{
    for (nlohmann::json& row : rows) {
        row.erase("cartridge");
        row.erase("archive");
        row.erase("member");
    }
    return rows;
}

// RFC 4180 fields of a whole CSV file, line by line.
std::vector<std::vector<std::string>> csv_records(const std::string& text)
{
    std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                records.back().back() += text[++i];
            else if (c == '"')
                quoted = false;
            else
                records.back().back() += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            records.back().emplace_back();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            if (i + 1 < text.size())
                records.emplace_back(1);
        } else {
            records.back().back() += c;
        }
    }
    return records;
}

TEST(IndexCommand, RowsHoldWhatListSaysAndTheCsvTheSameAsTheJson)
{
    ScratchFolder folder;
    std::filesystem::create_directories(folder / "coll/sub");
    for (const char* name : SAMPLE_NAMES)
        write_whole_file(folder / (std::string(name) == "healthy.mdr" ? "coll/sub/" : "coll/") + name, sample(name));
    const CliRun run = run_cli({"index", "coll", "--json", "rows.json", "--csv", "rows.csv"}, folder.path);
    EXPECT_EQ(run.status, 1) << run.err;  // damaged.mdr and empty.mdr are not sound
    EXPECT_FALSE(std::filesystem::exists(folder / "index.html"));  // only the data asked for
    const nlohmann::json rows = rows_of(folder / "rows.json");
    const CliRun list = run_cli({"list", "--json", "coll/crowded.mdr", "coll/damaged.mdr", "coll/empty.mdr",
                                 "coll/full.mdr", "coll/protected.mdr", "coll/sub/healthy.mdr"},
                                folder.path);
    const nlohmann::json listed = nlohmann::json::parse(list.out);
    size_t at = 0;
    for (const nlohmann::json& cart : listed) {
        SCOPED_TRACE(cart["file"].get<std::string>());
        ASSERT_LT(at, rows.size());
        const nlohmann::json& row = rows[at++];
        EXPECT_EQ(row["record"], "cartridge");
        EXPECT_EQ(row["cartridge"], cart["file"]);
        EXPECT_EQ(row["label"], cart["cartridge_name"].is_null() ? nlohmann::json("") : cart["cartridge_name"]);
        for (const char* key : {"sectors_in_use", "sectors_free", "sectors_bad", "format_marks", "write_protected"})
            EXPECT_EQ(row[key], cart[key]) << key;
        EXPECT_EQ(row["entry_count"], cart["entries"].size());
        for (const nlohmann::json& entry : cart["entries"]) {
            ASSERT_LT(at, rows.size());
            const nlohmann::json& e = rows[at++];
            EXPECT_EQ(e["record"], "entry");
            for (const char* key : {"index", "name", "kind", "damaged", "size", "records"})
                EXPECT_EQ(e[key], entry[key]) << key;
            if (!entry["file_header"].is_null())
                EXPECT_EQ(e["file_header"], entry["file_header"]["description"]);
            EXPECT_EQ(e["record_sectors"].size(), entry["records"].get<size_t>());
            EXPECT_EQ(e["sha256"].get<std::string>().size(), 64u);
        }
    }
    EXPECT_EQ(at, rows.size());

    const std::vector<uint8_t> csv_bytes = read_whole_file(folder / "rows.csv");
    const CliRun to_stdout = run_cli({"index", "coll", "--csv", "-"}, folder.path);
    EXPECT_EQ(to_stdout.out, std::string(csv_bytes.begin(), csv_bytes.end()));
    EXPECT_EQ(to_stdout.err, "-: " + std::to_string(rows.size()) + " rows\n");
    const std::vector<std::vector<std::string>> csv = csv_records(std::string(csv_bytes.begin(), csv_bytes.end()));
    ASSERT_EQ(csv.size(), rows.size() + 1);
    for (size_t r = 0; r < rows.size(); ++r) {
        ASSERT_EQ(csv[r + 1].size(), csv[0].size());
        for (size_t k = 0; k < csv[0].size(); ++k) {
            const nlohmann::json& value = rows[r].contains(csv[0][k]) ? rows[r][csv[0][k]] : nlohmann::json();
            std::string expected = value.is_string() ? value.get<std::string>() : value.is_null() ? "" : value.dump();
            if (value.is_array()) {
                expected.clear();
                for (const nlohmann::json& n : value)
                    expected += (expected.empty() ? "" : " ") + n.dump();
            }
            EXPECT_EQ(csv[r + 1][k], expected) << "row " << r << ", " << csv[0][k];
        }
    }
}

TEST(IndexCommand, AZipAndGzipFilesGiveTheSameRowsAsTheFolder)
{
    ScratchFolder folder;
    std::filesystem::create_directories(folder / "plain");
    std::filesystem::create_directories(folder / "gz");
    std::vector<ZipEntry> members;
    for (const char* name : SAMPLE_NAMES) {
        write_whole_file(folder / "plain/" + name, sample(name));
        write_whole_file(folder / "gz/" + name + ".gz", gzip_bytes(sample(name)));
        members.push_back({name, sample(name)});
    }
    write_whole_file(folder / "all.zip", zip_bytes(members));
    const CliRun plain = run_cli({"index", "plain", "--json", "plain.json"}, folder.path);
    const CliRun zipped = run_cli({"index", "all.zip", "--json", "zip.json"}, folder.path);
    const CliRun gz = run_cli({"index", "gz", "--json", "gz.json"}, folder.path);
    EXPECT_EQ(plain.status, 1);
    EXPECT_EQ(zipped.status, 1);
    EXPECT_EQ(gz.status, 1);
    const nlohmann::json plain_rows = rows_of(folder / "plain.json");
    const nlohmann::json zip_rows = rows_of(folder / "zip.json");
    const nlohmann::json gz_rows = rows_of(folder / "gz.json");
    EXPECT_EQ(without_places(zip_rows), without_places(plain_rows));
    EXPECT_EQ(without_places(gz_rows), without_places(plain_rows));
    EXPECT_EQ(zip_rows[0]["cartridge"], "all.zip/crowded.mdr");
    EXPECT_EQ(zip_rows[0]["archive"], "all.zip");
    EXPECT_EQ(zip_rows[0]["member"], "crowded.mdr");
    EXPECT_EQ(gz_rows[0]["cartridge"], "gz/crowded.mdr.gz");
    EXPECT_EQ(gz_rows[0]["archive"], "gz/crowded.mdr.gz");
    EXPECT_EQ(gz_rows[0]["member"], "");
}

TEST(IndexCommand, BadArchivesAndUnreadableFilesAreListedAndTheRestIndexed)
{
    ScratchFolder folder;
    std::filesystem::create_directories(folder / "coll");
    const std::vector<uint8_t> healthy = sample("healthy.mdr");
    ZipEntry bomb = {"bomb.mdr", std::vector<uint8_t>(4 << 20, 0)};
    bomb.claimed_size = int64_t(healthy.size());
    ZipEntry secret = {"secret.mdr", healthy};
    secret.flags = 1;
    write_whole_file(folder / "coll/bad.zip",
                     zip_bytes({{"../up.mdr", healthy}, {"inner.zip", {1}}, bomb, secret, {"good.mdr", healthy}}));
    write_whole_file(folder / "coll/broken.mdr", {1, 2});
    write_whole_file(folder / "coll/healthy.mdr", healthy);
    const CliRun run = run_cli({"index", "coll", "--json", "rows.json"}, folder.path);
    EXPECT_EQ(run.status, 1) << run.err;  // sound cartridges indexed, some files not read
    const struct {
        const char* path;
        const char* error;
    } unreadable[] = {
        {"coll/bad.zip/../up.mdr", "a member name that points outside the archive; passed over"},
        {"coll/bad.zip/inner.zip", "an archive inside an archive, which is not opened; unpack the outer one first"},
        {"coll/bad.zip/bomb.mdr",
         "unpacks to more than 137,923 bytes, larger than any cartridge; not unpacked further"},
        {"coll/bad.zip/secret.mdr", "encrypted in the archive; unpack it with its password first"},
        {"coll/broken.mdr", "not an MDR image: 2 bytes is not 543 \u00D7 N + 1"},
    };
    std::string expected_err;
    for (const auto& u : unreadable)
        expected_err += std::string(u.path) + ": " + u.error + "\n";
    EXPECT_EQ(run.err, expected_err);
    std::vector<std::pair<std::string, std::string>> found;
    std::vector<std::string> indexed;
    for (const nlohmann::json& row : rows_of(folder / "rows.json")) {
        if (row["record"] == "unreadable")
            found.push_back({row["cartridge"], row["error"]});
        else if (row["record"] == "cartridge")
            indexed.push_back(row["cartridge"]);
    }
    ASSERT_EQ(found.size(), std::size(unreadable));
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].first, unreadable[i].path);
        EXPECT_EQ(found[i].second, unreadable[i].error);
    }
    EXPECT_EQ(indexed, (std::vector<std::string>{"coll/bad.zip/good.mdr", "coll/healthy.mdr"}));

    // The page names them too, escaped, and finds the two as identical cartridges.
    const CliRun page = run_cli({"index", "coll", "-o", "page.html"}, folder.path);
    EXPECT_EQ(page.status, 1);
    const std::vector<uint8_t> bytes = read_whole_file(folder / "page.html");
    const std::string html(bytes.begin(), bytes.end());
    EXPECT_NE(html.find("not read: encrypted in the archive"), std::string::npos);
    EXPECT_NE(html.find("<li>coll/bad.zip/good.mdr, coll/healthy.mdr</li>"), std::string::npos);
    EXPECT_EQ(page.out, "page.html: 2 cartridges, 2 sound, 0 damaged, 5 not read\n");
}

TEST(IndexCommand, ExitStatusesAndOutputsWrittenWholeOrNotAtAll)
{
    ScratchFolder folder;
    write_whole_file(folder / "healthy.mdr", sample("healthy.mdr"));
    write_whole_file(folder / "broken.mdr", {1, 2});
    const struct {
        std::vector<std::string> arguments;
        int status;
    } cases[] = {
        {{"index", "healthy.mdr"}, 0},                            // all sound: index.html
        {{"index", "healthy.mdr"}, 2},                            // index.html is there now
        {{"index", "healthy.mdr", "--force"}, 0},                 // replaced
        {{"index", "broken.mdr", "-o", "none.html"}, 2},          // nothing could be indexed
        {{"index", "missing.mdr", "-o", "missing.html"}, 2},      // nor here
        {{"index", "healthy.mdr", "broken.mdr", "-o", "x.html"}, 1},
        {{"index", "healthy.mdr", "-o", "no/such/folder/x.html"}, 2},
        {{"index", "healthy.mdr", "--csv", "healthy.mdr"}, 2},    // refused before anything is read
        {{"index", "healthy.mdr", "--csv", "-", "--json", "-"}, 2},  // one output at most on stdout
    };
    for (const auto& k : cases) {
        const CliRun run = run_cli(k.arguments, folder.path);
        EXPECT_EQ(run.status, k.status) << k.arguments.back() << ": " << run.err;
    }
    const std::vector<std::string> names = folder_names(folder.path);
    EXPECT_EQ(names, (std::vector<std::string>{"broken.mdr", "healthy.mdr", "index.html", "missing.html", "none.html",
                                               "x.html"}));
    EXPECT_EQ(read_whole_file(folder / "healthy.mdr"), sample("healthy.mdr"));
}

}  // namespace
