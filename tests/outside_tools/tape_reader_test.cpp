// Every real tape of the shared folder read through the tape reader, its
// blocks held against the list tzxlist (from the Fuse emulator's utilities)
// makes of the same file, and each TZX's block IDs against SOURCES.txt.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>
#include "tape/tape_reader.h"
#include "tests/support/shared_tapes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/posix/tool_output.h"

namespace {

TapeReading reading;
TapFiles files;

// One block as tzxlist lists it.
struct Listed {
    int id;
    int length = -1;   // the flag, payload and checksum of a block of bytes; -1 for others
    int pass = -1;     // a standard speed block's checksum: 1 PASS, 0 FAIL
    std::string header;  // a standard header's "Raw header:" bytes
};

std::vector<Listed> tzxlist_blocks(const std::string& listing)
{
    std::vector<Listed> blocks;
    std::istringstream lines(listing);
    std::string line;
    const auto number_after = [&](const char* label) {
        return std::stoi(line.substr(line.find(label) + std::string(label).size()));
    };
    while (std::getline(lines, line)) {
        if (line.find("  Block type 0x") == 0)
            blocks.push_back({std::stoi(line.substr(15, 2), nullptr, 16), -1, -1, ""});
        else if (blocks.empty())
            continue;
        else if (line.find("  Block length: ") == 0)
            blocks.back().length = number_after("length: ");
        else if (line.find("  Data length: ") == 0)
            blocks.back().length = number_after("length: ");
        else if (line.find("  Checksum: ") == 0)
            blocks.back().pass = line.find("(PASS)") != std::string::npos ? 1 : 0;
        else if (line.find("  Raw header: ") == 0)
            blocks.back().header = line.substr(14);
    }
    return blocks;
}

// tzxlist's "Raw header:" of a standard header's 17 bytes: "00 | 47 69 ... | 2a 00 | 00 00 | 2a 00".
std::string raw_header(const TapeBlock& block)
{
    const int groups[] = {1, 10, 2, 2, 2};
    std::string text;
    int at = 0;
    for (int group : groups) {
        if (!text.empty())
            text += " | ";
        for (int i = 0; i < group; ++i, ++at) {
            char hex[4];
            std::snprintf(hex, sizeof hex, i ? " %02x" : "%02x", unsigned(block.payload[at]));
            text += hex;
        }
    }
    return text;
}

// Every block's ID and where it lies, walked as the reader walks.
std::vector<TzxExtent> tzx_blocks(const std::vector<uint8_t>& tzx, std::vector<size_t>& offsets)
{
    std::vector<TzxExtent> blocks;
    for (size_t at = TZX_HEADER_SIZE; at < tzx.size();) {
        TzxExtent e;
        EXPECT_EQ(tzx_block_extent(tzx.data(), tzx.size(), at, int(blocks.size()) + 1, tzx[9], e).verdict, TZX_DONE);
        blocks.push_back(e);
        offsets.push_back(at);
        at = e.body + e.body_count;
    }
    return blocks;
}

// tzxlist's listing of the tape; where it refuses a kind of block (libspectrum
// here reads no CSW recording), of a copy without the blocks of that kind.
std::string listing_of(const SharedTape& tape, const std::vector<uint8_t>& bytes, std::vector<int>& cut_ids)
{
    std::string listing = tool_output("tzxlist '" + tape.path + "' 2>&1");
    std::vector<uint8_t> copy = bytes;
    const std::string refusal = "unknown block type 0x";
    for (size_t at; (at = listing.find(refusal)) != std::string::npos;) {
        const int id = std::stoi(listing.substr(at + refusal.size(), 2), nullptr, 16);
        cut_ids.push_back(id);
        std::vector<size_t> offsets;
        const std::vector<TzxExtent> blocks = tzx_blocks(copy, offsets);
        for (size_t i = blocks.size(); i-- > 0;)
            if (blocks[i].id == id)
                copy.erase(copy.begin() + ptrdiff_t(offsets[i]), copy.begin() + ptrdiff_t(blocks[i].body + blocks[i].body_count));
        TempFolder scratch;
        write_whole_file(scratch / "cut.tzx", copy);
        listing = tool_output("tzxlist '" + scratch / "cut.tzx" + "' 2>&1");
        if (cut_ids.size() > 3)
            break;
    }
    return listing;
}

TEST(TapeReader, EveryRealTapesBlocksAreTheOnesTzxlistLists)
{
    const std::vector<SharedTape> tapes = shared_tapes();
    if (tapes.empty())
        GTEST_SKIP() << SHARED_TAPES << "SOURCES.txt is not there: no real tapes to read";
    int tzx_count = 0;
    for (const SharedTape& tape : tapes) {
        SCOPED_TRACE(tape.file);
        const std::vector<uint8_t> bytes = read_whole_file(tape.path);
        ASSERT_FALSE(bytes.empty());
        const TapeReadResult read = read_tape_files(bytes.data(), bytes.size(), nullptr, reading, files);
        ASSERT_EQ(read.format, tape.tzx ? TAPE_TZX : TAPE_TAP);
        ASSERT_EQ(read.tzx.verdict, TZX_DONE);

        std::vector<int> ids;  // every block's, glue blocks apart: tzxlist does not list them
        if (tape.tzx) {
            std::vector<size_t> offsets;
            std::vector<int> all;
            for (const TzxExtent& e : tzx_blocks(bytes, offsets))
                all.push_back(e.id);
            EXPECT_EQ(all, tape.ids) << "the block IDs SOURCES.txt gives";
            EXPECT_EQ(reading.report.block_count, tape.block_count);
            for (int id : all)
                if (id != 0x5A)
                    ids.push_back(id);
            ++tzx_count;
        } else {
            EXPECT_EQ(reading.blocks.count, tape.block_count);
            ids.assign(size_t(reading.blocks.count), TZX_STANDARD_SPEED_DATA);
        }

        std::vector<int> cut_ids;
        const std::string listing = listing_of(tape, bytes, cut_ids);
        std::vector<Listed> listed = tzxlist_blocks(listing);
        std::vector<int> listed_ids;
        for (const Listed& l : listed)
            listed_ids.push_back(l.id);
        std::vector<int> kept_ids;
        for (int id : ids)
            if (std::find(cut_ids.begin(), cut_ids.end(), id) == cut_ids.end())
                kept_ids.push_back(id);
        EXPECT_EQ(listed_ids, kept_ids) << listing;

        // The blocks of bytes, one for one, in order.
        std::vector<Listed> data;
        for (const Listed& l : listed)
            if (l.id == 0x10 || l.id == 0x11 || l.id == 0x14)
                data.push_back(l);
        ASSERT_EQ(int(data.size()), reading.blocks.count) << listing;
        for (int i = 0; i < reading.blocks.count; ++i) {
            const TapeBlock& block = reading.blocks.blocks[i];
            SCOPED_TRACE("block " + std::to_string(block.number));
            EXPECT_EQ(block.id, data[size_t(i)].id);
            EXPECT_EQ(block.payload_count + 2, data[size_t(i)].length);
            if (block.id == TZX_STANDARD_SPEED_DATA) {
                EXPECT_EQ(tape_block_checksum(block) == block.checksum, data[size_t(i)].pass == 1);
            }
            if (!data[size_t(i)].header.empty()) {
                EXPECT_EQ(raw_header(block), data[size_t(i)].header);
            }
        }
    }
    EXPECT_GE(tzx_count, 5);
}

}  // namespace
