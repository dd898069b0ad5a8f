// Cost of build_catalogue_tables on the worst full cartridges, each beside
// checksum passes over the same image, so the cost reads as a ratio.
#include <benchmark/benchmark.h>
#include <cstdio>
#include "image/catalogue.h"
#include "tests/support/cartridge_builder.h"

namespace {

CartridgeImage image;
Catalogue catalogue;

// One 254-record file, record 253 at sector 0 down to record 0 at sector 253:
// the backward search walks the whole ring, each forward search nearly so.
void lay_reverse_file()
{
    format_cartridge(image, CARTRIDGE_MAX_SECTORS);
    for (int i = 0; i < CARTRIDGE_MAX_SECTORS; ++i) {
        int record = CARTRIDGE_MAX_SECTORS - 1 - i;
        bool last = record == CARTRIDGE_MAX_SECTORS - 1;
        write_record(image, i, "long", uint8_t(RECORD_FLAG_FILE | (last ? RECORD_FLAG_EOF : 0)), record,
                     last ? 100 : SECTOR_DATA_SIZE);
    }
}

// 254 files of one record each, every one a separate entry.
void lay_one_record_files()
{
    format_cartridge(image, CARTRIDGE_MAX_SECTORS);
    for (int i = 0; i < CARTRIDGE_MAX_SECTORS; ++i) {
        char name[11];
        std::snprintf(name, sizeof name, "f%03d", i);
        write_record(image, i, name, RECORD_FLAG_FILE | RECORD_FLAG_EOF, 0, 100);
    }
}

// 254 sectors whose headers all fail: the build finds no name and stops.
void lay_no_valid_header()
{
    format_cartridge(image, CARTRIDGE_MAX_SECTORS);
    for (int i = 0; i < CARTRIDGE_MAX_SECTORS; ++i)
        sector_at(image, i)[HEADER_CHECKSUM] ^= 1;
}

void build(benchmark::State& state, void (*lay)())
{
    lay();
    for (auto _ : state) {
        build_catalogue_tables(image, catalogue);
        benchmark::DoNotOptimize(catalogue);
        benchmark::ClobberMemory();
    }
}

// The three checksum ranges of every sector, once: the floor any build pays.
void checksum_pass(benchmark::State& state, void (*lay)())
{
    lay();
    for (auto _ : state) {
        int total = 0;
        for (int i = 0; i < image.sector_count; ++i) {
            const uint8_t* s = sector_at(image, i);
            total += sum_mod_255(s, HEADER_CHECKSUM);
            total += sum_mod_255(s + RECORD_FLAG, RECORD_CHECKSUM - RECORD_FLAG);
            total += sum_mod_255(s + DATA, SECTOR_DATA_SIZE);
        }
        benchmark::DoNotOptimize(total);
    }
}

// The same three checks through the predicates the build itself calls: their
// sums have constant lengths and compile far tighter than sum_mod_255 called
// with a count, so this is the floor that classification really pays.
void predicate_pass(benchmark::State& state, void (*lay)())
{
    lay();
    for (auto _ : state) {
        int valid = 0;
        for (int i = 0; i < image.sector_count; ++i) {
            const uint8_t* s = sector_at(image, i);
            valid += header_valid(s) + record_descriptor_valid(s) + data_checksum_valid(s);
        }
        benchmark::DoNotOptimize(valid);
    }
}

BENCHMARK_CAPTURE(build, reverse_file, lay_reverse_file);
BENCHMARK_CAPTURE(checksum_pass, reverse_file, lay_reverse_file);
BENCHMARK_CAPTURE(predicate_pass, reverse_file, lay_reverse_file);
BENCHMARK_CAPTURE(build, one_record_files, lay_one_record_files);
BENCHMARK_CAPTURE(checksum_pass, one_record_files, lay_one_record_files);
BENCHMARK_CAPTURE(predicate_pass, one_record_files, lay_one_record_files);
BENCHMARK_CAPTURE(build, no_valid_header, lay_no_valid_header);
BENCHMARK_CAPTURE(checksum_pass, no_valid_header, lay_no_valid_header);
BENCHMARK_CAPTURE(predicate_pass, no_valid_header, lay_no_valid_header);

}  // namespace

BENCHMARK_MAIN();
