// loopcart-cli label: the new cartridge name on every valid header with its
// checksum, invalid headers left as they are, and the refusals.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "tests/cli/cli_run.h"
#include "tests/cli/refusals.h"
#include "tests/support/cartridge_builder.h"
#include "tests/support/image_files.h"

namespace {

CartridgeImage image;

// `sample` with `name` on the headers of every position but `left`, their checksums right.
std::vector<uint8_t> relabelled(const std::string& sample, const char* name, const std::vector<int>& left)
{
    EXPECT_TRUE(load_image(SAMPLES + sample, image));
    for (int p = 0; p < image.sector_count; ++p) {
        if (std::find(left.begin(), left.end(), p) != left.end())
            continue;
        uint8_t* s = sector_at(image, p);
        std::memcpy(s + CARTRIDGE_NAME, padded_name(name).bytes, SPECTRUM_NAME_LENGTH);
        // Only the header's checksum: erased sectors keep their wrong data checksums.
        s[HEADER_CHECKSUM] = uint8_t(sum_mod_255(s, HEADER_CHECKSUM));
    }
    return image_bytes(image);
}

TEST(LabelCommand, every_valid_header_gets_the_name)
{
    ScratchFolder scratch;
    struct Case { std::string sample; std::vector<std::string> arguments; const char* name; std::vector<int> left;
                  std::string line; };
    const Case cases[] = {
        {"healthy.mdr", {"GAMES"}, "GAMES", {}, "c.mdr: relabelled \"DEMO      \" as \"GAMES     \" on 80 sectors"},
        // Positions 29 (header flag clear) and 52 (header checksum wrong) stay as they are.
        {"damaged.mdr", {"\u00A9 2024"}, "\x7F 2024", {29, 52},
         "c.mdr: relabelled \"DAMAGED   \" as \"\u00A9 2024    \" on 58 sectors"},
        {"protected.mdr", {"OPEN", "--force"}, "OPEN", {},
         "c.mdr: relabelled \"LOCKED    \" as \"OPEN      \" on 24 sectors"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sample);
        write_whole_file(scratch / "c.mdr", read_whole_file(SAMPLES + c.sample));
        CliRun run = run_cli(joined({"label", "c.mdr"}, c.arguments), scratch.path);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.line + "\n");
        EXPECT_EQ(read_whole_file(scratch / "c.mdr"), relabelled(c.sample, c.name, c.left));
    }
}

TEST(LabelCommand, refusals_write_nothing)
{
    ScratchFolder scratch;
    write_whole_file(scratch / "h.mdr", read_whole_file(SAMPLES + "healthy.mdr"));
    write_whole_file(scratch / "p.mdr", read_whole_file(SAMPLES + "protected.mdr"));
    write_whole_file(scratch / "e.mdr", {0});
    const std::vector<Refusal> refusals = {
        {{"label", "e.mdr", "NEW"}, "e.mdr: no valid header: no sector to carry the name"},
        {{"label", "p.mdr", "NEW"}, "p.mdr: write-protected: --force writes all the same"},
        {{"label", "h.mdr", "twelve chars"}, "h.mdr: name \"twelve chars\" has 12 characters; at most 10 fit"},
        {{"label", "h.mdr", "NEW", "-o", "e.mdr"}, "e.mdr: exists; --force replaces it"},
    };
    expect_refusals(refusals, scratch.path);
}

}  // namespace
