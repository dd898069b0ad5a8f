// What the test programs share about files: where the sample and real
// cartridges lie, a whole file's bytes, and counting in a tool's output.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Inline: tables of cases built from them at start-up in other files see them made.
inline const std::string SAMPLES = LOOPCART_SAMPLES_DIR "/";
inline const std::string SHARED = LOOPCART_SHARED_DIR "/cartridges/";

// Empty when the file cannot be read.
std::vector<uint8_t> read_whole_file(const std::string& path);

// How often `needle` occurs in `text`, overlaps included.
int count_of(const std::string& text, const std::string& needle);
