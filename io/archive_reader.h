// Cartridges read from inside a zip or a gzip file without unpacking them to
// disk: a zip's directory listed, one member inflated into the image. No
// member is inflated past the largest cartridge, whatever its sizes claim.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "image/cartridge_image.h"
#include "io/file_io.h"

enum ArchiveKind { ARCHIVE_NONE, ARCHIVE_ZIP, ARCHIVE_GZIP };

enum ArchiveStatus {
    ARCHIVE_OK,
    ARCHIVE_IO_FAILED,     // with `io`
    ARCHIVE_NOT_ZIP,       // no zip directory at its end
    ARCHIVE_ZIP64,         // a directory past what a plain zip holds
    ARCHIVE_DAMAGED,       // directory, header or compressed bytes that do not add up, or a CRC that fails
    ARCHIVE_ENCRYPTED,
    ARCHIVE_METHOD,        // compressed by a method other than store and deflate, with `method`
    ARCHIVE_TOO_LARGE,     // more than the largest cartridge unpacked, with `size` so far
    ARCHIVE_NESTED,        // an archive inside the archive
    ARCHIVE_UNSAFE_NAME,   // a member named with ".." or from the root
    ARCHIVE_NO_MEMBER,     // no member by that name
    ARCHIVE_NOT_MDR,       // unpacked, but its size is no MDR image's, with `size`
    ARCHIVE_TOO_MANY_SECTORS,  // with `size` and `sector_count`
};

struct ArchiveResult {
    ArchiveStatus status;
    IoResult io;           // with ARCHIVE_IO_FAILED
    uint64_t size;         // bytes unpacked, with ARCHIVE_TOO_LARGE and the size verdicts
    int sector_count;      // with ARCHIVE_OK and ARCHIVE_TOO_MANY_SECTORS
    int method;            // with ARCHIVE_METHOD
};

// A member of a zip as its directory gives it.
struct ZipMember {
    std::string name;          // as stored, '/' between folders
    uint64_t local_offset;     // of its local header
    uint32_t compressed_size;
    uint32_t size;
    uint32_t crc;
    uint16_t method;
    uint16_t flags;
};

// By the name's ending, regardless of case: ".zip", ".gz".
ArchiveKind archive_kind(const char* path);

// "games.zip/Games.mdr" (or with '\' on Windows) split at the archive, when
// the part before the separator ends in ".zip" and the whole path is no file
// of its own. False for a path that names no member.
bool split_member_path(const char* path, std::string& archive, std::string& member);

// Whether a member name stays inside the archive: no ".." part, no root or
// drive at its start.
bool member_name_safe(const std::string& name);
// Whether a member name is itself an archive's (by its ending), which is not opened.
bool member_is_archive(const std::string& name);
// Whether a member is a cartridge by its name (".mdr", any case).
bool member_is_cartridge(const std::string& name);

// The zip's directory, in its order; folders are left out.
ArchiveResult list_zip_members(const char* path, std::vector<ZipMember>& members);

// Member `member` of the zip at `path` (listed before) unpacked into `image`,
// then its size tested as an MDR file's. A failure may leave `image` holding anything.
ArchiveResult read_zip_cartridge(const char* path, const ZipMember& member, CartridgeImage& image);

// The one cartridge a .gz holds, unpacked into `image`; the same steps.
ArchiveResult read_gzip_cartridge(const char* path, CartridgeImage& image);
