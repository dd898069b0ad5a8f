// Every exportable file of every sample and real cartridge, exported by the
// command line into a TAP, added to a new cartridge and exported again: the
// same TAP bytes, a sound cartridge, and tzxlist passing every checksum. A
// damaged file whose header states another length than its records hold goes
// out cut to them, with a line that says so, and comes back so.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "export/file_export.h"
#include "image/catalogue.h"
#include "tests/cli/cli_run.h"
#include "tests/support/image_files.h"
#include "tests/support/tap_builder.h"

namespace {

CartridgeImage image;
Catalogue catalogue;

void expect_tzxlist_passes(const std::string& tap, int files)
{
    std::string listing = shell_output("tzxlist '" + tap + "'");
    EXPECT_EQ(count_of(listing, "(PASS)"), 2 * files) << tap << "\n" << listing;
    EXPECT_EQ(count_of(listing, "(FAIL)"), 0) << tap << "\n" << listing;
}

TEST(CommandLineRoundTrip, every_exportable_file_comes_back_as_the_same_tap)
{
    const std::vector<std::string> paths = cartridge_paths();
    ASSERT_GE(paths.size(), shared_present() ? 9u : 6u) << "the samples, and the three real cartridges when there";
    int files_checked = 0;
    int headers_cut = 0;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(load_image(path, image));
        build_catalogue_tables(image, catalogue);
        ScratchFolder scratch;
        std::vector<std::string> picked;
        std::vector<std::string> cuts;  // the words of each header cut to its data
        for (int k = 0; k < catalogue.file_count; ++k) {
            if (export_verdict(image, catalogue, k, EXPORT_FORM_TAP, true) != EXPORT_ALLOWED)
                continue;
            picked.push_back("#" + std::to_string(k + 1));
            const int stated = file_length(sector_data(sector_at(image, first_sector(catalogue, k))));
            const int payload = export_size(image, catalogue, k, EXPORT_FORM_PAYLOAD);
            if (stated != payload)
                cuts.push_back(" in the TAP: header says " + std::to_string(stated) + " bytes; " +
                               std::to_string(payload) + " written\n");
        }
        if (picked.empty())
            continue;

        CliRun first = run_cli(joined({"export", path, "--damaged", "-o", scratch / "first.tap"}, picked));
        ASSERT_LE(first.status, 1) << first.err;
        EXPECT_EQ(count_of(first.err, " in the TAP: "), int(cuts.size())) << first.err;
        for (const std::string& cut : cuts)
            EXPECT_NE(first.err.find(cut), std::string::npos) << cut << " not in\n" << first.err;
        headers_cut += int(cuts.size());
        CliRun made = run_cli({"new", "copy.mdr", "--name", "COPY"}, scratch.path);
        ASSERT_EQ(made.status, 0) << made.err;
        CliRun added = run_cli({"add", "copy.mdr", "first.tap"}, scratch.path);
        ASSERT_EQ(added.status, 0) << added.err;
        CliRun again = run_cli({"export", "copy.mdr", "-o", "again.tap"}, scratch.path);
        ASSERT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(autostart_normalised(read_whole_file(scratch / "again.tap")),
                  autostart_normalised(read_whole_file(scratch / "first.tap")));

        CliRun check = run_cli({"check", "copy.mdr"}, scratch.path);
        EXPECT_EQ(check.status, 0);
        EXPECT_EQ(check.out, "copy.mdr: sound: 0 of 254 sectors bad, 0 of " + std::to_string(picked.size()) +
                                 " entries damaged\n");
        const int files = int(picked.size());
        expect_tzxlist_passes(scratch / "first.tap", files);
        expect_tzxlist_passes(scratch / "again.tap", files);
        files_checked += files;
    }
    EXPECT_GT(files_checked, 150);
    EXPECT_EQ(headers_cut, 2) << "gap and toolong of damaged.mdr";
}

}  // namespace
