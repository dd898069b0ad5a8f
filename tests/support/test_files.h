// What the test programs share about files: where the sample and real
// cartridges lie, a whole file's bytes read and written, and counting in a
// tool's output.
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

// Whether ../shared/cartridges/ is there; a test that needs it skips with one line when not.
bool shared_cartridges_present();
#define SKIP_WITHOUT_SHARED_CARTRIDGES()                         \
    do {                                                         \
        if (!shared_cartridges_present())                        \
            GTEST_SKIP() << "no real cartridges in " << SHARED;  \
    } while (0)

// Empty when the file cannot be read.
std::vector<uint8_t> read_whole_file(const std::string& path);
// Makes or replaces the file; a test reading it back sees a failure.
void write_whole_file(const std::string& path, const std::vector<uint8_t>& bytes);

// How often `needle` occurs in `text`, overlaps included.
int count_of(const std::string& text, const std::string& needle);
