// The content hash an index gives each file and cartridge: SHA-256 of its
// bytes, through libgcrypt (packaged for Debian and for MinGW alike).
// Platform-free.
#pragma once
#include <array>
#include <cstdint>
#include <string>

using ContentHash = std::array<uint8_t, 32>;

ContentHash content_hash(const uint8_t* bytes, size_t count);
// 64 lowercase hex digits, as sha256sum prints them.
std::string content_hash_hex(const ContentHash& hash);
