// Readable BASIC descriptions turned into codes; see basic_builder.h.
#include "tests/support/basic_builder.h"
#include <cstdlib>
#include <stdexcept>
#include "text/spectrum_keywords.h"

namespace {

uint8_t keyword_of(const std::string& word)
{
    int code = keyword_code(word);
    if (code < 0)
        throw std::invalid_argument("no keyword " + word);
    return uint8_t(code);
}

}  // namespace

std::vector<uint8_t> hex_bytes(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(uint8_t(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16)));
    return bytes;
}

std::vector<uint8_t> basic_codes(const std::string& description)
{
    std::vector<uint8_t> codes;
    for (size_t i = 0; i < description.size(); ++i) {
        char c = description[i];
        size_t end;
        if (c == '[' && (end = description.find(']', i + 1)) != std::string::npos) {
            codes.push_back(keyword_of(description.substr(i + 1, end - i - 1)));
        } else if (c == '{' && (end = description.find('}', i + 1)) != std::string::npos) {
            codes.push_back(uint8_t(std::atoi(description.substr(i + 1, end - i - 1).c_str())));
        } else if (c == '<' && (end = description.find('>', i + 1)) != std::string::npos) {
            std::string number = description.substr(i + 1, end - i - 1);
            size_t bar = number.find('|');
            std::string text = number.substr(0, bar);
            codes.insert(codes.end(), text.begin(), text.end());
            codes.push_back(0x0E);
            if (bar != std::string::npos) {
                std::vector<uint8_t> form = hex_bytes(number.substr(bar + 1));
                codes.insert(codes.end(), form.begin(), form.end());
            } else {
                int value = std::atoi(text.c_str());
                codes.insert(codes.end(), {0, 0, uint8_t(value), uint8_t(value >> 8), 0});
            }
        } else {
            codes.push_back(uint8_t(c));
            continue;
        }
        i = end;
    }
    return codes;
}

std::vector<uint8_t> basic_line(int number, const std::string& description)
{
    return basic_line_of_codes(number, basic_codes(description));
}

std::vector<uint8_t> basic_line_of_codes(int number, std::vector<uint8_t> body)
{
    body.push_back(0x0D);
    std::vector<uint8_t> line = {uint8_t(number >> 8), uint8_t(number), uint8_t(body.size()),
                                 uint8_t(body.size() >> 8)};
    line.insert(line.end(), body.begin(), body.end());
    return line;
}
