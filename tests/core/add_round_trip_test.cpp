// Every exportable file of every sample and real cartridge, exported as TAP,
// read, added to a blank cartridge and exported again: the same TAP bytes, and
// the catalogue finds each added file whole. A damaged file whose FileHeader
// states another length than its records hold goes out with its TAP header
// cut to them, and comes back so.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "export/file_export.h"
#include "export/tap_export.h"
#include "image/add_file.h"
#include "image/blank_cartridge.h"
#include "image/cartridge_edit.h"
#include "tape/tap_reader.h"
#include "tests/support/cartridge_builder.h"
#include "tests/support/export_streams.h"
#include "tests/support/image_files.h"
#include "tests/support/tap_builder.h"
#include "tests/support/test_files.h"

namespace {

CartridgeImage source;
Catalogue source_catalogue;
CartridgeImage copy;
Catalogue copy_catalogue;
TapFiles files;

TEST(AddRoundTrip, EveryExportableFileComesBackAsTheSameTap)
{
    const std::vector<std::string> paths = cartridge_paths();
    ASSERT_GE(paths.size(), shared_present() ? 9u : 6u) << "the samples, and the three real cartridges when there";
    int files_checked = 0;
    int headers_cut = 0;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(load_image(path, source));
        if (!build_catalogue_tables(source, source_catalogue))
            continue;

        // All of a cartridge's TAPs in one call, so that each file goes on from the last.
        std::vector<Bytes> taps;
        for (int e = 0; e < source_catalogue.file_count; ++e) {
            if (export_verdict(source, source_catalogue, e, EXPORT_FORM_TAP, true) != EXPORT_ALLOWED)
                continue;
            Bytes tap = tap_stream(source, source_catalogue, e);
            // A file missing records, or with a record longer than it says,
            // holds another length than its FileHeader states: its TAP header
            // gives what the data block holds.
            const int stated = file_length(sector_data(sector_at(source, first_sector(source_catalogue, e))));
            const int payload = export_size(source, source_catalogue, e, EXPORT_FORM_PAYLOAD);
            if (stated != payload) {
                EXPECT_EQ(tap[TAP_LENGTH] | tap[TAP_LENGTH + 1] << 8, payload) << e;
                ++headers_cut;
            }
            taps.push_back(tap);
        }
        std::vector<NewEntry> entries(taps.size());
        for (size_t i = 0; i < taps.size(); ++i) {
            ASSERT_EQ(read_tap_files(taps[i].data(), taps[i].size(), nullptr, files).verdict, TAP_DONE) << i;
            ASSERT_EQ(files.count, 1);
            new_entry_from_tap_file(files.files[0], entries[i]);
        }
        ASSERT_EQ(format_blank_cartridge(copy, CARTRIDGE_MAX_SECTORS, padded_name("COPY").bytes).verdict, FORMAT_DONE);
        ASSERT_TRUE(build_catalogue_tables(copy, copy_catalogue));
        AddResult result = add_entries(copy, copy_catalogue, entries.data(), int(entries.size()), {false, false});
        ASSERT_EQ(result.verdict, ADD_DONE);

        ASSERT_TRUE(build_catalogue_tables(copy, copy_catalogue));
        ASSERT_EQ(copy_catalogue.file_count, int(taps.size()));
        for (size_t i = 0; i < taps.size(); ++i) {
            SCOPED_TRACE(i);
            const int e = entry_named(copy, copy_catalogue, entries[i].name);
            ASSERT_GE(e, 0);
            EXPECT_FALSE(damaged(copy, copy_catalogue, e));
            ASSERT_EQ(export_verdict(copy, copy_catalogue, e, EXPORT_FORM_TAP, true), EXPORT_ALLOWED);
            EXPECT_EQ(autostart_normalised(tap_stream(copy, copy_catalogue, e)), autostart_normalised(taps[i]));
            ++files_checked;
        }
    }
    EXPECT_GT(files_checked, 150);
    EXPECT_EQ(headers_cut, 2) << "gap and toolong of damaged.mdr";
}

}  // namespace
