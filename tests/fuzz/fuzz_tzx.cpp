// libFuzzer target: any bytes read as a tape, a TZX when they start with
// "ZXTape!", with no block described, one block described and a blank name
// given. The reader never reads outside the input (AddressSanitizer), every
// block and text it gives lies inside it, and a TAP read whole, wrapped block
// for block in a TZX of standard speed blocks, gives the same files or the
// same refusal.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "export/file_export.h"
#include "image/catalogue.h"
#include "tape/tap_reader.h"
#include "tape/tape_reader.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/export_streams.h"
#include "tests/support/shared_tapes.h"
#include "tests/support/tzx_builder.h"

namespace {

// Static like the program's own: tens of kilobytes each.
TapeReading reading;
TapeReading wrapped_reading;
TapFiles files;
TapFiles wrapped_files;
TapeBlocks tap_blocks;

constexpr HeaderlessAs DESCRIBED = {{'f', 'u', 'z', 'z', ' ', ' ', ' ', ' ', ' ', ' '}, 3, 32768, 0, false};
constexpr HeaderlessAs NAME_ONLY = {{'n', 'a', 'm', 'e', 'd', ' ', ' ', ' ', ' ', ' '}, 0, 0, 0, true};

bool inside(const uint8_t* p, size_t n, const uint8_t* bytes, size_t count)
{
    return p >= bytes && n <= count && p - bytes <= std::ptrdiff_t(count - n);
}

void check_read(const TapeReadResult& r, const uint8_t* bytes, size_t count)
{
    require(r.format == (is_tzx(bytes, count) ? TAPE_TZX : TAPE_TAP), "the signature chooses the reader");
    if (!tape_read_done(r)) {
        require(files.count == 0, "a refused tape gives no files");
        if (r.tzx.verdict != TZX_DONE) {
            require(r.tzx.offset <= count, "a refusal's offset lies inside the tape");
            return;
        }
    }
    const TapeBlocks& blocks = reading.blocks;
    for (int i = 0; i < blocks.count; ++i) {
        const TapeBlock& b = blocks.blocks[i];
        require(inside(b.payload - 1, size_t(b.payload_count) + 2, bytes, count),
                "a block's flag, payload and checksum lie inside the tape");
        require(std::ptrdiff_t(b.offset) < b.payload - bytes, "a block starts before its flag");
        require(b.payload[-1] == b.flag && b.payload[b.payload_count] == b.checksum, "a block's flag and checksum");
        require(i == 0 || b.number > blocks.blocks[i - 1].number, "blocks are numbered in order");
    }
    const TzxReport& report = reading.report;
    for (int i = 0; i < report.note_count; ++i)
        require(report.notes[i].offset < count && report.notes[i].block <= report.block_count,
                "a note names a block of the tape");
    require(!report.title || inside(report.title, size_t(report.title_length), bytes, count),
            "the title lies inside the tape");
    require(!report.author || inside(report.author, size_t(report.author_length), bytes, count),
            "the author lies inside the tape");
    for (int i = 0; i < files.count; ++i)
        require(inside(files.files[i].payload, files.files[i].length, bytes, count),
                "a file's payload lies inside the tape");
}

// The TAP's blocks as standard speed blocks, each with its length.
std::vector<uint8_t> wrapped(const TapeBlocks& blocks)
{
    std::vector<uint8_t> tzx(TZX_SIGNATURE, TZX_SIGNATURE + TZX_SIGNATURE_SIZE);
    tzx.insert(tzx.end(), {TZX_END_OF_TEXT, 1, 20});
    for (int i = 0; i < blocks.count; ++i) {
        const TapeBlock& b = blocks.blocks[i];
        const int length = b.payload_count + 2;
        tzx.insert(tzx.end(), {TZX_STANDARD_SPEED_DATA, 0xE8, 0x03, uint8_t(length), uint8_t(length >> 8), b.flag});
        tzx.insert(tzx.end(), b.payload, b.payload + b.payload_count);
        tzx.push_back(b.checksum);
    }
    return tzx;
}

void check_same_as_tap(const TapeReadResult& tap, const std::vector<uint8_t>& tzx, const HeaderlessAs* headerless)
{
    const TapeReadResult r = read_tape_files(tzx.data(), tzx.size(), headerless, wrapped_reading, wrapped_files);
    require(r.tzx.verdict == TZX_DONE, "a TZX of a TAP's blocks is read whole");
    require(r.files.verdict == tap.files.verdict && r.files.block == tap.files.block &&
                r.files.expected == tap.files.expected && r.files.found == tap.files.found,
            "a TZX of a TAP's blocks gives the TAP's verdict");
    require(wrapped_files.count == files.count, "a TZX of a TAP's blocks gives as many files");
    for (int i = 0; i < files.count; ++i) {
        const TapFile& a = files.files[i];
        const TapFile& b = wrapped_files.files[i];
        require(a.type == b.type && std::memcmp(a.name, b.name, SPECTRUM_NAME_LENGTH) == 0 && a.length == b.length &&
                    a.parameter_1 == b.parameter_1 && a.parameter_2 == b.parameter_2 &&
                    a.header_block == b.header_block && a.data_block == b.data_block,
                "a TZX of a TAP's blocks gives the same files");
        require(std::memcmp(a.payload, b.payload, a.length) == 0, "a TZX of a TAP's blocks gives the same payloads");
    }
}

void write_tape_seeds(const std::string& dir)
{
    for (const SharedTape& tape : shared_tapes()) {
        const std::vector<uint8_t> bytes = read_whole_file(tape.path);
        write_seed(dir, tape.file, bytes.data(), bytes.size());
    }
    for (int k = 0; k < fuzz_cartridge_count(); ++k) {
        const CartridgeImage& cartridge = fuzz_cartridge(k);
        Catalogue c;
        if (!build_catalogue_tables(cartridge, c))
            continue;
        std::vector<uint8_t> all;
        for (int e = 0; e < c.file_count && all.size() < 65536; ++e)
            if (export_verdict(cartridge, c, e, EXPORT_FORM_TAP, true) == EXPORT_ALLOWED) {
                const std::vector<uint8_t> tap = tap_stream(cartridge, c, e);
                all.insert(all.end(), tap.begin(), tap.end());
            }
        const std::string stem = "cartridge-" + std::to_string(k);
        write_seed(dir, stem + ".tap", all.data(), all.size());
        const Bytes tzx = tzx_from_tap(all);
        write_seed(dir, stem + ".tzx", tzx.data(), tzx.size());
    }
    // Each kind of block the description has, among blocks of bytes of each kind.
    const Bytes header = tape_block_bytes(0x00, {3, 'k', 'i', 'n', 'd', 's', ' ', ' ', ' ', ' ', ' ', 3, 0, 0, 0x80,
                                                 0x00, 0x80});
    const Bytes kinds = tzx_file({
        tzx_archive_info({{0x00, "Kinds"}, {0x02, "Loopcart"}}), tzx_standard_data(header),
        tzx_block(0x12, joined({le(2168, 2), le(3223, 2)})), tzx_turbo_data(tape_block_bytes(0xFF, {1, 2, 3})),
        tzx_block(0x13, joined({{1}, le(667, 2)})), tzx_pure_data(tape_block_bytes(0x42, {4, 5})),
        tzx_direct_recording(3), tzx_block(0x16, joined({le(2, 4), {1, 2}})), tzx_block(0x17, le(0, 4)),
        tzx_block(0x18, joined({le(10, 4), pattern_bytes(10, 1)})), tzx_block(0x19, joined({le(3, 4), {1, 2, 3}})),
        tzx_block(0x20, le(0, 2)), tzx_block(0x21, {1, 'g'}), tzx_block(0x22, {}), tzx_block(0x23, le(1, 2)),
        tzx_block(0x24, le(2, 2)), tzx_block(0x25, {}), tzx_block(0x26, joined({le(1, 2), le(1, 2)})),
        tzx_block(0x27, {}), tzx_block(0x28, joined({le(5, 2), {1}, le(1, 2), {1, 'a'}})), tzx_block(0x2A, le(0, 4)),
        tzx_block(0x2B, joined({le(1, 4), {0}})), tzx_block(0x30, {1, 't'}), tzx_block(0x31, {1, 1, 'm'}),
        tzx_block(0x33, {1, 0, 0, 0}), tzx_block(0x34, Bytes(8, 0)),
        tzx_block(0x35, joined({Bytes(10, 'c'), le(1, 4), {1}})), tzx_block(0x40, joined({{1}, le(1, 3), {1}})),
        tzx_block(0x5A, {'X', 'T', 'a', 'p', 'e', '!', 0x1A, 1, 20}), tzx_block(0x4B, joined({le(1, 4), {9}})),
    });
    write_seed(dir, "kinds.tzx", kinds.data(), kinds.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    write_seeds_if_asked(*argc, *argv, write_tape_seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const bool tap_whole = !is_tzx(data, size) && read_tap_blocks(data, size, tap_blocks).verdict == TAP_DONE;
    const std::vector<uint8_t> tzx = tap_whole ? wrapped(tap_blocks) : std::vector<uint8_t>();
    for (const HeaderlessAs* headerless : {static_cast<const HeaderlessAs*>(nullptr), &DESCRIBED, &NAME_ONLY}) {
        const TapeReadResult r = read_tape_files(data, size, headerless, reading, files);
        check_read(r, data, size);
        if (tap_whole)
            check_same_as_tap(r, tzx, headerless);
    }
    return 0;
}
