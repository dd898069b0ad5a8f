// libFuzzer target: any bytes read as a TAP image and its files added to a
// blank cartridge and to a sample or real one. A refused add changes no byte;
// a done one puts the records where add_file.h says, and the catalogue then
// holds each file whole, whose TAP export reads back as the same blocks.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "export/file_export.h"
#include "image/add_file.h"
#include "image/cartridge_edit.h"
#include "image/file_header.h"
#include "tape/tap_reader.h"
#include "tests/fuzz/add_checks.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/export_streams.h"

namespace {

// The input: these control bytes, then the TAP.
enum Control {
    CONTROL_CARTRIDGE,        // which sample or real cartridge, modulo their count
    CONTROL_FLAGS,            // FLAG_ bits below
    CONTROL_BLANK_SECTORS,    // the blank cartridge has 1 + this modulo 254 sectors
    CONTROL_HEADERLESS_NAME,  // 10 bytes: the headerless block's name
    CONTROL_HEADERLESS_TYPE = CONTROL_HEADERLESS_NAME + SPECTRUM_NAME_LENGTH,
    CONTROL_HEADERLESS_START,     // 2 bytes
    CONTROL_HEADERLESS_LINE = CONTROL_HEADERLESS_START + 2,  // 2 bytes
    CONTROL_SIZE = CONTROL_HEADERLESS_LINE + 2,
};
constexpr uint8_t FLAG_REPLACE = 1;
constexpr uint8_t FLAG_FORCE = 2;
constexpr uint8_t FLAG_DESCRIBE_HEADERLESS = 4;
constexpr uint8_t FLAG_NAME_ONLY = 8;  // what is described is the name of a blank header

// Static like the program's own: 137 KB is too much for a fuzzer's stack.
TapFiles files;
TapFiles read_back;
NewEntry entries[TAP_FILES_MAX];
CartridgeImage image;
CartridgeImage before;
Catalogue catalogue;

bool all_spaces(const uint8_t* name)
{
    for (int i = 0; i < SPECTRUM_NAME_LENGTH; ++i)
        if (name[i] != ' ')
            return false;
    return true;
}

// `describing`: a headerless block is described, with `name_only` a blank
// header's name, as `described_name`.
void check_read(const TapReadResult& r, const uint8_t* tap, size_t size, bool describing, bool name_only,
                const uint8_t* described_name)
{
    const bool block_described = describing && !name_only;
    if (r.verdict != TAP_DONE) {
        require(files.count == 0, "a refused TAP gives no files");
        require(block_described ? r.verdict != TAP_BLOCK_WITHOUT_HEADER : r.verdict != TAP_SECOND_HEADERLESS_BLOCK,
                "a described headerless block is taken, and a second one needs a first");
        return;
    }
    require(files.count >= 1 && files.count <= TAP_FILES_MAX, "a read TAP gives 1..254 files");
    int headerless = 0;
    for (int i = 0; i < files.count; ++i) {
        const TapFile& f = files.files[i];
        require(f.payload >= tap && f.payload + f.length <= tap + size, "a payload lies inside the TAP");
        require(f.data_block > f.header_block && (f.header_block == 0 || f.data_block == f.header_block + 1),
                "a data block follows its header block");
        headerless += f.header_block == 0 ? 1 : 0;
        require(!all_spaces(f.name) || (describing && all_spaces(described_name)),
                "a file read has a blank name only when the caller gave one");
    }
    require(headerless <= (block_described ? 1 : 0), "one headerless block at most, and only when described");
}

// A program's parameter 1 below 0x4000 is its autostart line and comes back
// as it was; any other says "no autostart", which the export writes as 0x8000 or more.
bool same_parameter_1(const TapFile& added, const TapFile& exported)
{
    if (added.type == FILE_TYPE_PROGRAM && added.parameter_1 >= NO_AUTOSTART_FROM)
        return exported.parameter_1 >= 0x8000;
    return exported.parameter_1 == added.parameter_1;
}

// After a done add: each file is one whole entry of its name, and its TAP export the same blocks.
void check_files_held()
{
    require(build_catalogue_tables(image, catalogue), "a cartridge added to keeps a valid header");
    for (int i = 0; i < files.count; ++i) {
        const TapFile& f = files.files[i];
        const int e = entry_named(image, catalogue, f.name);
        require(e >= 0, "an added file is in the catalogue");
        require(entry_named(image, catalogue, f.name, e) < 0, "an added file's name is its entry's alone");
        require(!damaged(image, catalogue, e) && file_kind_is_file(image, catalogue, e), "an added file is whole");
        require(catalogue.entries[e].file_size == FILE_HEADER_SIZE + f.length, "an added file's size");
        require((export_verdict(image, catalogue, e, EXPORT_FORM_TAP, true) == EXPORT_ALLOWED) == (f.length > 0), "an added file with a payload exports");
        if (f.length == 0)
            continue;
        const std::vector<uint8_t> tap = tap_stream(image, catalogue, e);
        // A blank name, which only a caller can give, is read back only when named again.
        HeaderlessAs same_name = {};
        std::memcpy(same_name.name, f.name, SPECTRUM_NAME_LENGTH);
        same_name.name_only = true;
        const HeaderlessAs* naming = all_spaces(f.name) ? &same_name : nullptr;
        require(read_tap_files(tap.data(), tap.size(), naming, read_back).verdict == TAP_DONE && read_back.count == 1,
                "an added file's TAP export reads as one file");
        const TapFile& back = read_back.files[0];
        require(back.type == f.type && std::memcmp(back.name, f.name, SPECTRUM_NAME_LENGTH) == 0 &&
                    back.length == f.length && back.parameter_2 == f.parameter_2 && same_parameter_1(f, back),
                "an added file's TAP export has the same header");
        require(std::memcmp(back.payload, f.payload, f.length) == 0, "an added file's TAP export has the same data");
    }
}

void add_to(const CartridgeImage& target, AddOptions options)
{
    copy_image(image, target);
    build_catalogue_tables(image, catalogue);
    copy_image(before, image);
    const AddResult r = add_entries(image, catalogue, entries, files.count, options);
    check_add(before, catalogue, image, entries, files.count, options, r);
    if (r.verdict == ADD_DONE)
        check_files_held();
}

void write_tap_seeds(const std::string& dir)
{
    uint8_t control[CONTROL_SIZE] = {};
    control[CONTROL_BLANK_SECTORS] = CARTRIDGE_MAX_SECTORS - 1;
    std::memcpy(control + CONTROL_HEADERLESS_NAME, "headerless", SPECTRUM_NAME_LENGTH);
    control[CONTROL_HEADERLESS_TYPE] = FILE_TYPE_CODE;
    for (int k = 0; k < fuzz_cartridge_count(); ++k) {
        const CartridgeImage& cartridge = fuzz_cartridge(k);
        Catalogue c;
        if (!build_catalogue_tables(cartridge, c))
            continue;
        control[CONTROL_CARTRIDGE] = uint8_t(k);
        const std::string stem = "tap-" + std::to_string(k) + "-";
        std::vector<uint8_t> all(control, control + CONTROL_SIZE);
        for (int e = 0; e < c.file_count; ++e) {
            if (export_verdict(cartridge, c, e, EXPORT_FORM_TAP, true) != EXPORT_ALLOWED)
                continue;
            const std::vector<uint8_t> tap = tap_stream(cartridge, c, e);
            std::vector<uint8_t> seed(control, control + CONTROL_SIZE);
            seed.insert(seed.end(), tap.begin(), tap.end());
            write_seed(dir, stem + std::to_string(e), seed.data(), seed.size());
            if (all.size() + tap.size() <= 65536)
                all.insert(all.end(), tap.begin(), tap.end());
            // The data block alone, described as a headerless block.
            seed[CONTROL_FLAGS] = FLAG_DESCRIBE_HEADERLESS;
            seed.erase(seed.begin() + CONTROL_SIZE, seed.begin() + CONTROL_SIZE + TAP_HEADER_BLOCK_DATA + 4);
            write_seed(dir, stem + std::to_string(e) + "-headerless", seed.data(), seed.size());
        }
        write_seed(dir, stem + "all", all.data(), all.size());
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    write_seeds_if_asked(*argc, *argv, write_tap_seeds);
    fuzz_cartridge_count();  // loaded before the first input, not during it
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < size_t(CONTROL_SIZE))
        return 0;
    const uint8_t flags = data[CONTROL_FLAGS];
    HeaderlessAs as;
    std::memcpy(as.name, data + CONTROL_HEADERLESS_NAME, SPECTRUM_NAME_LENGTH);
    as.type = data[CONTROL_HEADERLESS_TYPE];
    as.start_address = read_le16(data + CONTROL_HEADERLESS_START);
    as.autostart_line = read_le16(data + CONTROL_HEADERLESS_LINE);
    as.name_only = (flags & FLAG_NAME_ONLY) != 0;
    const bool describing = (flags & FLAG_DESCRIBE_HEADERLESS) != 0;

    const uint8_t* tap = data + CONTROL_SIZE;
    const size_t tap_size = size - CONTROL_SIZE;
    const TapReadResult r = read_tap_files(tap, tap_size, describing ? &as : nullptr, files);
    check_read(r, tap, tap_size, describing, as.name_only, as.name);
    if (r.verdict != TAP_DONE)
        return 0;
    for (int i = 0; i < files.count; ++i)
        new_entry_from_tap_file(files.files[i], entries[i]);

    const AddOptions options = {(flags & FLAG_REPLACE) != 0, (flags & FLAG_FORCE) != 0};
    static CartridgeImage blank;
    make_blank_cartridge(blank, data[CONTROL_BLANK_SECTORS]);
    add_to(blank, options);
    add_to(fuzz_cartridge(data[CONTROL_CARTRIDGE] % fuzz_cartridge_count()), options);
    return 0;
}
