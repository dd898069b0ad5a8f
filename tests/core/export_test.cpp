// Raw, payload and TAP byte streams of catalogue files, checked against the
// contents the test wrote onto the cartridge.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "export/file_export.h"
#include "export/tap_export.h"
#include "image/file_header.h"
#include "tests/support/cartridge_builder.h"
#include "tests/support/export_streams.h"

namespace {

CartridgeImage image;
Catalogue catalogue;

std::vector<uint8_t> stream(int file, ExportForm form) { return export_stream(image, catalogue, file, form); }

// Starts from a prefix of junk so that a byte the export forgets shows.
std::vector<uint8_t> tap(int file)
{
    TapPrefix prefix;
    std::memset(prefix.bytes, 0xEE, sizeof prefix.bytes);
    init_tap_prefix(prefix);
    fill_tap_prefix(prefix, image, catalogue, file);
    std::vector<uint8_t> whole = tap_stream(image, catalogue, file);
    EXPECT_TRUE(std::equal(prefix.bytes, prefix.bytes + TAP_PREFIX_SIZE, whole.begin()));
    return whole;
}

// Contents of a Spectrum file: the 9-byte FileHeader, then a counting pattern.
std::vector<uint8_t> spectrum_file(uint8_t type, int payload_size, uint16_t start, uint16_t program_length,
                                   uint16_t autostart)
{
    std::vector<uint8_t> c(9 + payload_size);
    c[0] = type;
    c[1] = uint8_t(payload_size), c[2] = uint8_t(payload_size >> 8);
    c[3] = uint8_t(start), c[4] = uint8_t(start >> 8);
    c[5] = uint8_t(program_length), c[6] = uint8_t(program_length >> 8);
    c[7] = uint8_t(autostart), c[8] = uint8_t(autostart >> 8);
    for (int i = 0; i < payload_size; ++i)
        c[9 + i] = uint8_t(i * 7 + 3);
    return c;
}

// Puts one file on a fresh cartridge on every other sector and catalogues it.
void cartridge_with(const std::vector<uint8_t>& contents, const char* name = "prog", bool is_file = true)
{
    format_cartridge(image, 60);
    int sectors[30];
    for (int i = 0; i < 30; ++i)
        sectors[i] = 2 * i + 1;
    write_file(image, sectors, name, is_file, contents.data(), int(contents.size()));
    ASSERT_TRUE(build_catalogue_tables(image, catalogue));
    ASSERT_EQ(catalogue.file_count, 1);
}

// The TAP a Spectrum would save for these contents, built here from first principles.
std::vector<uint8_t> expected_tap(const std::vector<uint8_t>& contents, const char* name, uint16_t parameter_1)
{
    std::vector<uint8_t> header = {0x00, contents[0]};
    char padded[10];
    std::memset(padded, ' ', 10);
    std::memcpy(padded, name, std::strlen(name));
    header.insert(header.end(), padded, padded + 10);
    header.insert(header.end(), {contents[1], contents[2], uint8_t(parameter_1), uint8_t(parameter_1 >> 8),
                                 contents[5], contents[6]});
    uint8_t x = 0;
    for (uint8_t b : header)
        x ^= b;
    header.push_back(x);
    std::vector<uint8_t> out = {19, 0};
    out.insert(out.end(), header.begin(), header.end());
    int data_length = int(contents.size()) - 9 + 2;
    out.push_back(uint8_t(data_length));
    out.push_back(uint8_t(data_length >> 8));
    out.push_back(0xFF);
    uint8_t c = 0xFF;
    for (size_t i = 9; i < contents.size(); ++i) {
        out.push_back(contents[i]);
        c ^= contents[i];
    }
    out.push_back(c);
    return out;
}

TEST(FileExport, RawAndPayloadAreTheContentsWithAndWithoutTheFileHeader)
{
    struct Case {
        int payload_size;
    } cases[] = {{91}, {503}, {504}, {1015}, {6912}, {1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload_size);
        std::vector<uint8_t> contents = spectrum_file(3, c.payload_size, 16384, 0, 0);
        cartridge_with(contents);
        EXPECT_EQ(stream(0, EXPORT_FORM_RAW), contents);
        EXPECT_EQ(stream(0, EXPORT_FORM_PAYLOAD), std::vector<uint8_t>(contents.begin() + 9, contents.end()));
        EXPECT_EQ(export_size(image, catalogue, 0, EXPORT_FORM_RAW), int(contents.size()));
        EXPECT_EQ(export_size(image, catalogue, 0, EXPORT_FORM_RAW), catalogue.entries[0].file_size);
    }
}

TEST(FileExport, EmptyEndOfFileRecordAddsNothing)
{
    format_cartridge(image, 10);
    lay_records(image, 0, "01c", "three", 0);
    ASSERT_TRUE(build_catalogue_tables(image, catalogue));
    std::vector<uint8_t> raw = stream(0, EXPORT_FORM_RAW);
    ASSERT_EQ(raw.size(), 1024u);
    EXPECT_EQ(raw[0], 1);
    EXPECT_EQ(raw[1023], 2);
}

TEST(FileExport, EndOfFileRecordLongerThanASectorCountsAs512)
{
    format_cartridge(image, 10);
    lay_records(image, 0, "0b", "long", 600);
    ASSERT_TRUE(build_catalogue_tables(image, catalogue));
    EXPECT_EQ(stream(0, EXPORT_FORM_RAW).size(), 1024u);
    EXPECT_EQ(record_data_count(sector_at(image, 1)), 512);
    EXPECT_EQ(record_data_count(sector_at(image, 0)), 512);
}

TEST(FileExport, ChainWithoutEndOfFileExportsEveryRecordWhole)
{
    // Record 2 is missing: the chain holds records 0 and 1, neither with the end-of-file bit.
    format_cartridge(image, 10);
    lay_records(image, 0, "01.d", "gap");
    ASSERT_TRUE(build_catalogue_tables(image, catalogue));
    ASSERT_EQ(chain_length(catalogue, 0), 2);
    EXPECT_EQ(stream(0, EXPORT_FORM_RAW).size(), 1024u);
    EXPECT_EQ(stream(0, EXPORT_FORM_PAYLOAD).size(), 1015u);
    EXPECT_EQ(stream(0, EXPORT_FORM_PAYLOAD)[0], 1);  // data byte 9 of record 0
}

TEST(FileExport, StreamRawExportIsItsData)
{
    std::vector<uint8_t> text(700);
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = uint8_t('A' + i % 26);
    cartridge_with(text, "log", false);
    EXPECT_EQ(stream(0, EXPORT_FORM_RAW), text);
}

TEST(TapExport, WholeImageMatchesAHandBuiltTap)
{
    struct Case {
        const char* what;
        uint8_t type;
        int payload_size;
        uint16_t start, program_length, autostart;
        uint16_t parameter_1;
    } cases[] = {
        {"CODE screen", 3, 6912, 16384, 0, 0x1234, 16384},
        {"program autostarting at 10", 0, 300, 23755, 300, 10, 10},
        {"program with line 0x3FFF", 0, 40, 23755, 40, 0x3FFF, 0x3FFF},
        {"program without autostart", 0, 40, 0x5CCB, 40, 0x8000, 0x80CB},
        {"program with line 0x4000", 0, 40, 0x5CCB, 40, 0x4000, 0x80CB},
        {"number array", 1, 100, 0xDA01, 0, 0xFFFF, 0xDA01},
        {"unknown type", 7, 10, 0x1122, 5, 3, 0x1122},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> contents = spectrum_file(c.type, c.payload_size, c.start, c.program_length, c.autostart);
        cartridge_with(contents, "prog");
        EXPECT_EQ(tap(0), expected_tap(contents, "prog", c.parameter_1));
    }
}

TEST(TapExport, ScreenOfFourteenRecords)
{
    std::vector<uint8_t> contents = spectrum_file(3, 6912, 16384, 0, 0);
    cartridge_with(contents, "screen");
    EXPECT_EQ(chain_length(catalogue, 0), 14);
    std::vector<uint8_t> t = tap(0);
    EXPECT_EQ(t.size(), 24u + 6912u + 1u);
    EXPECT_EQ(t[21] | t[22] << 8, 6914);
}

TEST(TapExport, NameBytesAreCopiedRaw)
{
    std::vector<uint8_t> contents = spectrum_file(3, 20, 32768, 0, 0);
    cartridge_with(contents);
    uint8_t* name = sector_at(image, first_sector(catalogue, 0)) + FILE_NAME;
    const uint8_t raw[10] = {0x7F, 0xF5, 0x60, 0x00, 0x90, 0x16, 0x01, 0x02, 0xFF, 0x80};
    std::memcpy(name, raw, 10);  // leaves the record checksum wrong: only the bytes matter here
    TapPrefix prefix;
    init_tap_prefix(prefix);
    fill_tap_prefix(prefix, image, catalogue, 0);
    EXPECT_EQ(0, std::memcmp(prefix.bytes + 4, raw, 10));
}

TEST(TapExport, ChecksumsOfZeroHeaderAndEmptyPayload)
{
    // A one-record file of exactly 9 bytes: all-zero FileHeader, no payload.
    std::vector<uint8_t> contents(9, 0);
    format_cartridge(image, 4);
    int sector = 0;
    write_file(image, &sector, "", true, contents.data(), 9);
    std::memset(sector_at(image, 0) + FILE_NAME, 0, 10);
    seal_sector(sector_at(image, 0));
    ASSERT_TRUE(build_catalogue_tables(image, catalogue));
    TapPrefix prefix;
    init_tap_prefix(prefix);
    fill_tap_prefix(prefix, image, catalogue, 0);
    EXPECT_EQ(prefix.bytes[TAP_HEADER_CHECKSUM], 0);
    EXPECT_EQ(tap_data_checksum(image, catalogue, 0), 0xFF);
    EXPECT_EQ(prefix.bytes[21] | prefix.bytes[22] << 8, 2);
}

TEST(TapExport, DamagedChainWithoutEndOfFile)
{
    format_cartridge(image, 10);
    lay_records(image, 0, "012.e", "gap");
    ASSERT_TRUE(build_catalogue_tables(image, catalogue));
    ASSERT_EQ(chain_length(catalogue, 0), 3);
    std::vector<uint8_t> t = tap(0);
    int payload = 503 + 512 + 512;
    EXPECT_EQ(int(t.size()), 24 + payload + 1);
    EXPECT_EQ(t[21] | t[22] << 8, payload + 2);
}

TEST(TapExport, DataBlockLengthKeepsOnlyTheLow16Bits)
{
    // 130 records without an end-of-file record: file_size 66560, minus 7 is 66553 = 0x103F9.
    format_cartridge(image, 200);
    char layout[131];
    for (int i = 0; i < 130; ++i)
        layout[i] = '0';
    layout[130] = '\0';
    lay_records(image, 0, layout, "big");
    for (int i = 0; i < 130; ++i) {
        sector_at(image, i)[RECORD_NUMBER] = uint8_t(i);
        seal_sector(sector_at(image, i));
    }
    ASSERT_TRUE(build_catalogue_tables(image, catalogue));
    ASSERT_EQ(chain_length(catalogue, 0), 130);
    TapPrefix prefix;
    init_tap_prefix(prefix);
    fill_tap_prefix(prefix, image, catalogue, 0);
    EXPECT_EQ(prefix.bytes[21], 0xF9);
    EXPECT_EQ(prefix.bytes[22], 0x03);
}

// What a sink was handed, piece by piece; it refuses piece number `refuse_at` (0-based).
struct Handed {
    std::vector<std::vector<uint8_t>> pieces;
    int refuse_at;
};

bool hand(void* context, const uint8_t* bytes, int count)
{
    Handed& handed = *static_cast<Handed*>(context);
    handed.pieces.emplace_back(bytes, bytes + count);
    return int(handed.pieces.size()) != handed.refuse_at + 1;
}

std::vector<uint8_t> joined(const Handed& handed)
{
    std::vector<uint8_t> all;
    for (const std::vector<uint8_t>& piece : handed.pieces)
        all.insert(all.end(), piece.begin(), piece.end());
    return all;
}

// ---------------------------------------------------------------------------
// A damaged file's TAP: its header gives the bytes written, so that other
// tools read the data block as it is.

// One Spectrum file written on every other sector, then damaged record by
// record as `records` describes it: 'k' kept, '-' lost (its sector free
// again), 'b' kept on a bad sector (data checksum wrong, data whole), 'l' an
// end-of-file record claiming 600 bytes, more than a record holds.
struct DamagedFile {
    const char* what;
    uint8_t type;
    int payload;               // bytes after the FileHeader, as the Spectrum wrote them
    uint16_t start;            // start_address
    uint16_t program_length;   // a program's variables offset; 0xFFFF for the rest
    const char* records;
    // What the TAP then holds and says:
    int written;               // payload bytes in its data block
    int length;                // its header's length
    int parameter_2;
    const char* words;         // tap_cut_text, "" when the header is the FileHeader's
};

const DamagedFile DAMAGED_FILES[] = {
    {"program whose end record is missing", 0, 1200, 23813, 900, "kk-", 1015, 1015, 900,
     "header says 1200 bytes; 1015 written"},
    {"program whose variables lie beyond the cut", 0, 1200, 23813, 1100, "kk-", 1015, 1015, 1015,
     "header says 1200 bytes; 1015 written; variables offset 1100 now 1015"},
    {"program without variables cut to its first record", 0, 700, 23813, 700, "k-", 503, 503, 503,
     "header says 700 bytes; 503 written; variables offset 700 now 503"},
    {"program cut at a record boundary where its variables start", 0, 1400, 23813, 1015, "kk-", 1015, 1015, 1015,
     "header says 1400 bytes; 1015 written"},
    {"code cut", 3, 700, 40000, 0xFFFF, "k-", 503, 503, 0xFFFF, "header says 700 bytes; 503 written"},
    {"number array cut", 1, 700, 0x9300, 0xFFFF, "k-", 503, 503, 0xFFFF, "header says 700 bytes; 503 written"},
    {"character array cut", 2, 1100, 0xCE00, 0xFFFF, "kk-", 1015, 1015, 0xFFFF,
     "header says 1100 bytes; 1015 written"},
    {"code whose end record claims too much", 3, 700, 60000, 0xFFFF, "kl", 1015, 1015, 0xFFFF,
     "header says 700 bytes; 1015 written"},
    {"damaged, but holding what its header says", 0, 700, 23813, 600, "kb", 700, 700, 600, ""},
    {"sound", 0, 700, 23813, 600, "kk", 700, 700, 600, ""},
};

void lay_damaged_file(const DamagedFile& d)
{
    std::vector<uint8_t> payload(size_t(d.payload));
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = uint8_t(i * 7 + 3);
    std::vector<uint8_t> contents = spectrum_file_contents(d.type, d.start, payload, d.program_length, 10);
    format_cartridge(image, 20);
    const int sectors[] = {1, 3, 5, 7};
    ASSERT_EQ(write_file(image, sectors, "cut", true, contents.data(), int(contents.size())),
              int(std::strlen(d.records)));
    for (int k = 0; d.records[k]; ++k) {
        uint8_t* s = sector_at(image, sectors[k]);
        if (d.records[k] == '-') {
            free_sector(image, sectors[k]);
        } else if (d.records[k] == 'b') {
            s[DATA_CHECKSUM] ^= 1;
        } else if (d.records[k] == 'l') {
            set_record_length(s, 600);
            seal_sector(s);
        }
    }
    ASSERT_TRUE(build_catalogue_tables(image, catalogue));
}

TEST(TapExport, a_damaged_files_header_gives_the_bytes_written)
{
    for (const DamagedFile& d : DAMAGED_FILES) {
        SCOPED_TRACE(d.what);
        lay_damaged_file(d);
        ASSERT_EQ(export_verdict(image, catalogue, 0, EXPORT_FORM_TAP, true), EXPORT_ALLOWED);
        EXPECT_EQ(damaged(image, catalogue, 0), std::strcmp(d.what, "sound") != 0);

        std::vector<uint8_t> t = tap(0);
        ASSERT_EQ(int(t.size()), TAP_PREFIX_SIZE + d.written + 1);
        EXPECT_EQ(t[TAP_TYPE], d.type);
        EXPECT_EQ(std::string(t.begin() + TAP_NAME, t.begin() + TAP_NAME + 10), "cut       ");
        EXPECT_EQ(t[TAP_LENGTH] | t[TAP_LENGTH + 1] << 8, d.length);
        // Kept: a program's autostart line, the others' start address.
        EXPECT_EQ(t[TAP_PARAMETER_1] | t[TAP_PARAMETER_1 + 1] << 8, d.type == 0 ? 10 : d.start);
        EXPECT_EQ(t[TAP_PARAMETER_2] | t[TAP_PARAMETER_2 + 1] << 8, d.parameter_2);
        uint8_t header_sum = 0;
        for (int i = TAP_HEADER_FLAG; i < TAP_HEADER_CHECKSUM; ++i)
            header_sum ^= t[size_t(i)];
        EXPECT_EQ(t[TAP_HEADER_CHECKSUM], header_sum);
        EXPECT_EQ(t[TAP_DATA_BLOCK_LENGTH] | t[TAP_DATA_BLOCK_LENGTH + 1] << 8, d.written + 2);
        EXPECT_EQ(std::vector<uint8_t>(t.begin() + TAP_PREFIX_SIZE, t.end() - 1), stream(0, EXPORT_FORM_PAYLOAD));

        // The cut the callers word, as the writer hands it on.
        Handed handed = {{}, -1};
        TapImageResult result = put_tap_image(image, catalogue, 0, {hand, &handed});
        EXPECT_EQ(result.bytes, int(t.size()));
        EXPECT_EQ(joined(handed), t);
        EXPECT_EQ(result.cut.cut, d.words[0] != '\0');
        char words[TAP_CUT_TEXT_BUFFER];
        if (result.cut.cut) {
            EXPECT_STREQ(tap_cut_text(result.cut, words), d.words);
        }
    }
}

// The sinks get what the streams hold, an empty end-of-file record left out,
// and nothing more once they refused a piece.
TEST(ExportSink, blocks_and_tap_image_are_the_streams_piece_by_piece)
{
    struct Case {
        const char* what;
        const char* layout;  // for lay_records; null for a 6912-byte CODE file written whole
        int end_length;
        int pieces;  // of the payload export, which has no empty ones
    } cases[] = {
        {"screen of 14 records", nullptr, 0, 14},
        {"empty end-of-file record", "01c", 0, 2},
        {"chain without end of file", "012.e", 100, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> contents = spectrum_file(3, 6912, 16384, 0, 0);
        if (c.layout) {
            format_cartridge(image, 10);
            lay_records(image, 0, c.layout, "gap", c.end_length);
            ASSERT_TRUE(build_catalogue_tables(image, catalogue));
        } else {
            cartridge_with(contents, "screen");
        }
        for (ExportForm form : {EXPORT_FORM_RAW, EXPORT_FORM_PAYLOAD}) {
            Handed handed = {{}, -1};
            int count = put_export_blocks(image, catalogue, 0, form, {hand, &handed});
            EXPECT_EQ(joined(handed), stream(0, form));
            EXPECT_EQ(count, int(stream(0, form).size()));
            EXPECT_EQ(int(handed.pieces.size()), c.pieces);
        }
        Handed tap_pieces = {{}, -1};
        EXPECT_EQ(put_tap_image(image, catalogue, 0, {hand, &tap_pieces}).bytes, int(tap(0).size()));
        EXPECT_EQ(joined(tap_pieces), tap(0));
        ASSERT_EQ(int(tap_pieces.pieces.size()), 1 + c.pieces + 1);
        EXPECT_EQ(tap_pieces.pieces.front().size(), size_t(TAP_PREFIX_SIZE));
        EXPECT_EQ(tap_pieces.pieces.back().size(), 1u);
        // Refused at the prefix, inside the payload, at the checksum.
        for (int refuse_at : {0, 2, c.pieces + 1}) {
            Handed refused = {{}, refuse_at};
            EXPECT_EQ(put_tap_image(image, catalogue, 0, {hand, &refused}).bytes, -1);
            EXPECT_EQ(int(refused.pieces.size()), refuse_at + 1);
        }
        Handed refused = {{}, 1};
        EXPECT_EQ(put_export_blocks(image, catalogue, 0, EXPORT_FORM_RAW, {hand, &refused}), -1);
        EXPECT_EQ(refused.pieces.size(), 2u);
    }
}

// The TAP of a whole file, handed over, is the one a Spectrum would save.
TEST(ExportSink, tap_image_matches_a_hand_built_tap)
{
    std::vector<uint8_t> contents = spectrum_file(0, 1300, 23755, 1300, 10);
    cartridge_with(contents, "prog");
    Handed handed = {{}, -1};
    put_tap_image(image, catalogue, 0, {hand, &handed});
    EXPECT_EQ(joined(handed), expected_tap(contents, "prog", 10));
}

// Files on a 40-sector cartridge, one per case, each with the given contents size.
TEST(ExportVerdict, payload_and_tap_need_a_file_from_record_0_with_more_than_its_header)
{
    format_cartridge(image, 40);
    uint8_t contents[1100] = {};
    struct Case { const char* name; bool is_file; int size; bool has_header; ExportVerdict verdict; };
    const Case cases[] = {
        {"nine", true, 9, true, EXPORT_NOTHING_AFTER_HEADER}, {"ten", true, 10, true, EXPORT_ALLOWED},
        {"empty", true, 0, false, EXPORT_NO_FILE_HEADER},     {"stream", false, 600, false, EXPORT_STREAM},
        {"long", true, 1100, true, EXPORT_ALLOWED},               {"one", true, 1, false, EXPORT_NO_FILE_HEADER},
        {"eight", true, 8, false, EXPORT_NO_FILE_HEADER},
    };
    const int case_count = int(sizeof cases / sizeof cases[0]);
    int sector = 0;
    for (const Case& c : cases) {
        int sectors[3] = {sector, sector + 1, sector + 2};
        sector += write_file(image, sectors, c.name, c.is_file, contents, c.size);
    }
    // A file whose record 0 is lost: its chain starts at record 1, big as it is.
    lay_records(image, sector, "1c", "lost", 400);
    ASSERT_TRUE(build_catalogue_tables(image, catalogue));
    ASSERT_EQ(catalogue.file_count, case_count + 1);
    for (int k = 0; k < case_count; ++k) {
        SCOPED_TRACE(cases[k].name);
        EXPECT_EQ(catalogue.entries[k].file_size, cases[k].size);
        EXPECT_EQ(has_file_header(image, catalogue, k), cases[k].has_header);
        for (ExportForm form : {EXPORT_FORM_PAYLOAD, EXPORT_FORM_TAP})
            EXPECT_EQ(export_verdict(image, catalogue, k, form, false), cases[k].verdict) << form;
        EXPECT_EQ(export_verdict(image, catalogue, k, EXPORT_FORM_RAW, false), EXPORT_ALLOWED);
    }
    EXPECT_GT(catalogue.entries[case_count].file_size, 9);
    EXPECT_FALSE(has_file_header(image, catalogue, case_count));
    EXPECT_EQ(export_verdict(image, catalogue, case_count, EXPORT_FORM_TAP, true), EXPORT_NO_FILE_HEADER);
    for (int file : {-1, case_count + 1}) {  // no entry at all
        EXPECT_FALSE(has_file_header(image, catalogue, file)) << file;
        for (ExportForm form : {EXPORT_FORM_RAW, EXPORT_FORM_PAYLOAD, EXPORT_FORM_TAP})
            EXPECT_EQ(export_verdict(image, catalogue, file, form, true), EXPORT_NO_ENTRY) << file;
    }
}

// A TAP block's length counts flag and checksum in 16 bits: 65,533 bytes of payload at most.
TEST(ExportVerdict, a_payload_beyond_a_tap_block_goes_out_raw_and_as_payload_only)
{
    struct Case { int payload; ExportVerdict tap; };
    const Case cases[] = {{65533, EXPORT_ALLOWED}, {65534, EXPORT_TOO_BIG_FOR_TAP}, {BIG_PAYLOAD, EXPORT_TOO_BIG_FOR_TAP}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        std::vector<uint8_t> contents = spectrum_file(3, c.payload, 32768, 0, 0);
        format_cartridge(image, 200);
        int sectors[200];
        for (int i = 0; i < 200; ++i)
            sectors[i] = i;
        write_file(image, sectors, "big", true, contents.data(), int(contents.size()));
        ASSERT_TRUE(build_catalogue_tables(image, catalogue));
        EXPECT_EQ(export_verdict(image, catalogue, 0, EXPORT_FORM_TAP, false), c.tap);
        EXPECT_EQ(export_verdict(image, catalogue, 0, EXPORT_FORM_PAYLOAD, false), EXPORT_ALLOWED);
        EXPECT_EQ(export_verdict(image, catalogue, 0, EXPORT_FORM_RAW, false), EXPORT_ALLOWED);
        if (c.tap == EXPORT_ALLOWED) {  // the largest TAP there is: a block length of 0xFFFF
            EXPECT_EQ(tap(0).size(), size_t(24 + c.payload + 1));
        }
    }
    // The shared fixture: the small file fits, the big one does not.
    build_file_too_big_for_tap(image);
    ASSERT_TRUE(build_catalogue_tables(image, catalogue));
    ASSERT_EQ(catalogue.file_count, 2);
    EXPECT_EQ(export_verdict(image, catalogue, 0, EXPORT_FORM_TAP, false), EXPORT_ALLOWED);
    EXPECT_EQ(export_verdict(image, catalogue, 1, EXPORT_FORM_TAP, false), EXPORT_TOO_BIG_FOR_TAP);
    EXPECT_EQ(export_size(image, catalogue, 1, EXPORT_FORM_PAYLOAD), BIG_PAYLOAD);
}

// Damage is the last reason, the one --damaged overrules: a damaged stream is still a stream.
TEST(ExportVerdict, damage_comes_after_every_other_reason)
{
    format_cartridge(image, 20);
    lay_records(image, 0, "01", "cutfile");  // no end-of-file record
    lay_records(image, 5, "01", "cutstream", 100, false);
    lay_records(image, 10, "1c", "lost");  // no record 0
    ASSERT_TRUE(build_catalogue_tables(image, catalogue));
    ASSERT_EQ(catalogue.file_count, 3);
    struct Case { int file; ExportForm form; bool damaged_too; ExportVerdict verdict; };
    const Case cases[] = {
        {0, EXPORT_FORM_TAP, false, EXPORT_DAMAGED},        {0, EXPORT_FORM_TAP, true, EXPORT_ALLOWED},
        {0, EXPORT_FORM_PAYLOAD, false, EXPORT_DAMAGED},    {0, EXPORT_FORM_RAW, false, EXPORT_DAMAGED},
        {0, EXPORT_FORM_RAW, true, EXPORT_ALLOWED},             {1, EXPORT_FORM_TAP, false, EXPORT_STREAM},
        {1, EXPORT_FORM_RAW, false, EXPORT_DAMAGED},        {2, EXPORT_FORM_PAYLOAD, false, EXPORT_NO_FILE_HEADER},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(damaged(image, catalogue, c.file)) << c.file;
        EXPECT_EQ(export_verdict(image, catalogue, c.file, c.form, c.damaged_too), c.verdict)
            << c.file << " form " << c.form << (c.damaged_too ? " damaged too" : "");
    }
}

}  // namespace
