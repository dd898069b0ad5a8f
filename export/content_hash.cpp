// SHA-256 through libgcrypt's one-call digest.
#include "export/content_hash.h"
#include <gcrypt.h>

ContentHash content_hash(const uint8_t* bytes, size_t count)
{
    // libgcrypt wants its version checked once before any other call.
    static const bool ready = gcry_check_version(nullptr) != nullptr;
    (void)ready;
    ContentHash hash;
    gcry_md_hash_buffer(GCRY_MD_SHA256, hash.data(), bytes, count);
    return hash;
}

std::string content_hash_hex(const ContentHash& hash)
{
    static const char DIGITS[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : hash) {
        text += DIGITS[b >> 4];
        text += DIGITS[b & 15];
    }
    return text;
}
