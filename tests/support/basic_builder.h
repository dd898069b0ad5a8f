// BASIC programs for tests, built from readable descriptions: keywords in
// brackets ("[PRINT]"), any byte by its decimal value in braces ("{16}"),
// a number with its hidden form in angle brackets ("<7>" the digits and the
// small-integer form, "<0.1|7D4CCCCCCD>" the text and the five given bytes).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The codes a description stands for.
std::vector<uint8_t> basic_codes(const std::string& description);
// Line `number`: number (high byte first), length, the codes, ENTER.
std::vector<uint8_t> basic_line(int number, const std::string& description);
// Line `number` of the given codes.
std::vector<uint8_t> basic_line_of_codes(int number, std::vector<uint8_t> codes);
// The five bytes written as ten hex digits ("7D4CCCCCCD").
std::vector<uint8_t> hex_bytes(const std::string& hex);
