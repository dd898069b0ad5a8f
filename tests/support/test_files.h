// What the test programs share about files: where the sample and real
// cartridges lie, the cases skipped when ../shared is not there, a whole
// file's bytes read and written, and counting in a tool's output.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#ifndef LOOPCART_SAMPLES_DIR
#error "LOOPCART_SAMPLES_DIR must name the folder of the sample cartridges"
#endif
#ifndef LOOPCART_SHARED_DIR
#error "LOOPCART_SHARED_DIR must name the folder that holds cartridges/"
#endif

// Inline: tables of cases built from them at start-up in other files see them made.
inline const std::string SAMPLES = LOOPCART_SAMPLES_DIR "/";
inline const std::string SHARED = LOOPCART_SHARED_DIR "/cartridges/";

// The real cartridges are read when ../shared is there (as in CI); a clone
// without it skips the cases that read them. A file missing inside a present
// ../shared is no reason to skip: its case fails as it reads it.
bool shared_present();
// True for a path inside ../shared while that is not there: the caller skips
// the case, or leaves the path out of it. The program then says on one line,
// as it ends, what was not there and how many cases went without it.
bool skipped_without_shared(const std::string& path);
// The message of a test skipped so.
constexpr char SHARED_ABSENT[] = LOOPCART_SHARED_DIR " is not there";

// Skips the running GoogleTest test when it reads `path` and ../shared is not there.
#define SKIP_WITHOUT_SHARED(path)            \
    if (!skipped_without_shared(path)) {    \
    } else                                  \
        GTEST_SKIP() << SHARED_ABSENT

// Empty when the file cannot be read.
std::vector<uint8_t> read_whole_file(const std::string& path);
// Makes or replaces the file; a test reading it back sees a failure.
void write_whole_file(const std::string& path, const std::vector<uint8_t>& bytes);

// How often `needle` occurs in `text`, overlaps included.
int count_of(const std::string& text, const std::string& needle);
