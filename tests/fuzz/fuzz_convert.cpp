// libFuzzer target: any bytes as a BASIC program (its first two bytes the
// program's length, the rest its lines and variables) on a small tape after
// it, converted to load from a cartridge. The conversion never reads outside
// the input (AddressSanitizer); a converted program's lengths agree with its
// bytes, its lines walk exactly to its variables, which are the original's,
// and it holds no tape command.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>
#include "image/file_header.h"
#include "tape/basic_loads.h"
#include "tape/loader_convert.h"
#include "tape/tape_reader.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/shared_tapes.h"

namespace {

TapFiles tape;

TapFile file_of(uint8_t type, const char* name, const uint8_t* payload, int length, uint16_t parameter_1,
                uint16_t parameter_2, int block)
{
    TapFile f{};
    f.type = type;
    std::memset(f.name, ' ', sizeof f.name);
    std::memcpy(f.name, name, std::strlen(name));
    f.length = uint16_t(length);
    f.parameter_1 = parameter_1;
    f.parameter_2 = parameter_2;
    f.payload = payload;
    f.header_block = block;
    f.data_block = block + 1;
    return f;
}

void write_program_seed(const std::string& dir, const std::string& name, const uint8_t* bytes, int length,
                        uint16_t program_length)
{
    std::vector<uint8_t> seed = {uint8_t(program_length), uint8_t(program_length >> 8)};
    seed.insert(seed.end(), bytes, bytes + length);
    write_seed(dir, name, seed.data(), seed.size());
}

// Every program of the shared tapes, and a loader of each form.
void write_convert_seeds(const std::string& dir)
{
    static TapeReading reading;
    static TapFiles files;
    for (const SharedTape& t : shared_tapes()) {
        const std::vector<uint8_t> bytes = read_whole_file(t.path);
        if (!tape_read_done(read_tape_files(bytes.data(), bytes.size(), nullptr, reading, files)))
            continue;
        for (int i = 0; i < files.count; ++i)
            if (files.files[i].type == FILE_TYPE_PROGRAM)
                write_program_seed(dir, t.file + "-" + std::to_string(i), files.files[i].payload,
                                   files.files[i].length, files.files[i].parameter_2);
    }
    // 10 LOAD ""SCREEN$ : POKE 23739,111: LOAD ""CODE 30000: LOAD "second" LINE 10
    const uint8_t loader[] = {0, 10, 47, 0, 0xEF, '"', '"', 0xAA, ':', 0xF4, '2', '3', '7', '3', '9', 0x0E, 0, 0,
                              0xBB, 0x5C, 0, ',', '1', '1', '1', 0x0E, 0, 0, 111, 0, 0, ':', 0xEF, '"', '"', 0xAF,
                              '3', '0', '0', '0', '0', 0x0E, 0, 0, 0x30, 0x75, 0, ':', 0xEF, '"', 's', '"', 0xCA,
                              '1', 0x0E, 0, 0, 1, 0, 0, 0x0D};
    write_program_seed(dir, "loader", loader, int(sizeof loader), uint16_t(sizeof loader));
    // 10 CLEAR 24199: LOAD ""CODE 24200: the code lands where the channel stands, and is moved
    const uint8_t moving[] = {0, 10, 29, 0, 0xFD, '2', '4', '1', '9', '9', 0x0E, 0, 0, 0x87, 0x5E, 0, ':', 0xEF, '"',
                              '"', 0xAF, '2', '4', '2', '0', '0', 0x0E, 0, 0, 0x88, 0x5E, 0, 0x0D};
    write_program_seed(dir, "moving", moving, int(sizeof moving), uint16_t(sizeof moving));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    write_seeds_if_asked(*argc, *argv, write_convert_seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > 0xFFFF + 2)
        return 0;
    // Exactly the input's bytes, so that reading past them fails the run.
    const std::vector<uint8_t> program(data + 2, data + size);
    const int length = int(program.size());
    const int program_length = std::min(length, int(data[0] | data[1] << 8));
    static const std::vector<uint8_t> code(100, 0x77);
    static const std::vector<uint8_t> screen(6912, 0);
    static const uint8_t second[] = {0, 10, 2, 0, 0xE7, 0x0D};  // 10 BORDER
    tape.count = 4;
    tape.files[0] = file_of(FILE_TYPE_PROGRAM, "loader", program.data(), length, 10, uint16_t(program_length), 1);
    tape.files[1] = file_of(FILE_TYPE_CODE, "code", code.data(), int(code.size()), 30000, 32768, 3);
    tape.files[2] = file_of(FILE_TYPE_CODE, "screen", screen.data(), int(screen.size()), 16384, 32768, 5);
    tape.files[3] = file_of(FILE_TYPE_PROGRAM, "second", second, int(sizeof second), 10, sizeof second, 7);
    const LoaderConversion c = convert_loaders(tape, {}, {1, false, {}});
    require(c.files.size() == 4 && c.payloads.size() == 4, "a file out for every file in");
    if (c.refused)
        return 0;
    const TapFile& out = c.files[0];
    require(out.length == c.payloads[0].size() && out.payload == c.payloads[0].data(),
            "the length is the rewritten payload's");
    require(out.parameter_2 <= out.length, "the program ends inside the file");
    require(std::vector<uint8_t>(out.payload + out.parameter_2, out.payload + out.length) ==
                std::vector<uint8_t>(program.begin() + program_length, program.end()),
            "the variables stay as they were");
    const BasicScan scan = scan_basic(out.payload, out.parameter_2);
    require(scan.stop.empty(), "the rewritten lines walk exactly to the variables");
    for (const BasicFind& f : scan.finds)
        require(f.kind != FIND_TAPE_COMMAND, "no tape command is left");
    return 0;
}
