// Zip and gzip files made for tests from a readable description of their
// members, with the faults a test wants written into them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ZipEntry {
    std::string name;
    std::vector<uint8_t> bytes;
    bool deflated = true;
    uint16_t flags = 0;         // 1: marked encrypted
    int method = -1;            // written in place of 0 or 8 when set
    int64_t claimed_size = -1;  // written in place of the true size when set
    bool wrong_crc = false;
};

std::vector<uint8_t> zip_bytes(const std::vector<ZipEntry>& entries);
std::vector<uint8_t> gzip_bytes(const std::vector<uint8_t>& bytes);
