// Reading an MDR file into an image, or a dump to merge that may be cut
// short, and the words for a file that is neither.
#include "cli/cartridge_input.h"
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>
#include "io/archive_reader.h"
#include "io/console.h"
#include "io/file_io.h"
#include "text/number_text.h"
#include "text/ascii_case.h"

namespace {

// True for a file read; for one that could not be, as a cartridge or dump,
// its line on stderr and false.
bool read_done(const char* path, const IoResult& read, char (&error)[INPUT_ERROR_BUFFER])
{
    switch (read.status) {
    case IO_OK:
        return true;
    case IO_NOT_MDR:
        std::snprintf(error, sizeof error, "not an MDR image: %" PRIu64 " bytes is not %d \u00D7 N + 1", read.file_size,
                      SECTOR_SIZE);
        break;
    case IO_TOO_MANY_SECTORS:
        std::snprintf(error, sizeof error, "%d sectors: a cartridge holds at most %d", read.sector_count,
                      CARTRIDGE_MAX_SECTORS);
        break;
    case IO_FAILED:
    case IO_TARGET_EXISTS:
    case IO_TOO_LARGE: {
        char reason[ERROR_TEXT_BUFFER];
        std::snprintf(error, sizeof error, "cannot read: %s", system_error_text(read.error, reason));
        break;
    }
    }
    print_text(stderr, "%s: %s\n", path, error);
    return false;
}

// True for a cartridge read from an archive; else its line on stderr, named
// by `path` (the archive, or the archive and member), and false.
bool archive_read_done(const char* path, const ArchiveResult& read, char (&error)[INPUT_ERROR_BUFFER])
{
    char largest[GROUPED_DECIMAL_BUFFER];
    switch (read.status) {
    case ARCHIVE_OK:
        return true;
    case ARCHIVE_IO_FAILED:
        return read_done(path, read.io, error);
    case ARCHIVE_NOT_MDR:
        return read_done(path, {IO_NOT_MDR, 0, read.size, 0, IO_AT_SIZE}, error);
    case ARCHIVE_TOO_MANY_SECTORS:
        return read_done(path, {IO_TOO_MANY_SECTORS, 0, read.size, read.sector_count, IO_AT_SIZE}, error);
    case ARCHIVE_NOT_ZIP:
        std::snprintf(error, sizeof error, "not a zip archive, or one cut short: no zip directory at its end");
        break;
    case ARCHIVE_ZIP64:
        std::snprintf(error, sizeof error, "a ZIP64 archive, which is not read; unpack it first");
        break;
    case ARCHIVE_DAMAGED:
        std::snprintf(error, sizeof error, "damaged in the archive: its bytes do not add up to what the archive says");
        break;
    case ARCHIVE_ENCRYPTED:
        std::snprintf(error, sizeof error, "encrypted in the archive; unpack it with its password first");
        break;
    case ARCHIVE_METHOD:
        std::snprintf(error, sizeof error, "compressed by method %d, which is not read (only stored and deflated)",
                      read.method);
        break;
    case ARCHIVE_TOO_LARGE:
        std::snprintf(error, sizeof error, "unpacks to more than %s bytes, larger than any cartridge; not unpacked further",
                      grouped_decimal(CARTRIDGE_STORAGE_SIZE, largest));
        break;
    case ARCHIVE_NESTED:
        std::snprintf(error, sizeof error, "an archive inside an archive, which is not opened; unpack the outer one first");
        break;
    case ARCHIVE_UNSAFE_NAME:
        std::snprintf(error, sizeof error, "a member name that points outside the archive; passed over");
        break;
    case ARCHIVE_NO_MEMBER:
        std::snprintf(error, sizeof error, "no such member in the archive");
        break;
    }
    print_text(stderr, "%s: %s\n", path, error);
    return false;
}

// The member named exactly, else the one that differs only in case.
const ZipMember* find_member(const std::vector<ZipMember>& members, const std::string& name)
{
    const ZipMember* folded = nullptr;
    for (const ZipMember& m : members) {
        if (m.name == name)
            return &m;
        if (!folded && same_ignoring_case(m.name, name))
            folded = &m;
    }
    return folded;
}

ArchiveResult read_from_archive(const char* path, CartridgeImage& image, std::string& member_path)
{
    std::string archive, member;
    member_path = path;
    std::vector<ZipMember> members;
    if (split_member_path(path, archive, member)) {
        ArchiveResult listed = list_zip_members(archive.c_str(), members);
        if (listed.status != ARCHIVE_OK) {
            member_path = archive;
            return listed;
        }
        const ZipMember* found = find_member(members, member);
        if (!found)
            return {ARCHIVE_NO_MEMBER, {}, 0, 0, 0};
        return read_zip_cartridge(archive.c_str(), *found, image);
    }
    if (archive_kind(path) == ARCHIVE_GZIP)
        return read_gzip_cartridge(path, image);
    // A zip named alone is read when it holds one cartridge.
    ArchiveResult listed = list_zip_members(path, members);
    if (listed.status != ARCHIVE_OK)
        return listed;
    const ZipMember* only = nullptr;
    int cartridges = 0;
    for (const ZipMember& m : members)
        if (member_is_cartridge(m.name)) {
            only = &m;
            ++cartridges;
        }
    if (cartridges != 1)
        return {ARCHIVE_NO_MEMBER, {}, 0, cartridges, 0};
    member_path = std::string(path) + "/" + only->name;
    return read_zip_cartridge(path, *only, image);
}

}  // namespace

std::vector<CartridgeSource> cartridge_sources(const std::string& file)
{
    std::vector<ZipMember> members;
    if (archive_kind(file.c_str()) != ARCHIVE_ZIP || list_zip_members(file.c_str(), members).status != ARCHIVE_OK)
        return {{file, "", {}}};  // read as it is, which reports an archive that cannot be listed
    std::vector<CartridgeSource> sources;
    for (const ZipMember& m : members)
        if (!member_name_safe(m.name) || member_is_archive(m.name) || member_is_cartridge(m.name))
            sources.push_back({file + "/" + m.name, file, m});
    if (sources.empty())
        sources.push_back({file, "", {}});  // read as it is, which says it holds no cartridge
    return sources;
}

bool read_source_for_command(CliState& state, const CartridgeSource& source, char (&error)[INPUT_ERROR_BUFFER])
{
    if (source.archive.empty())
        return read_cartridge_for_command(state, source.path.c_str(), error);
    const ArchiveResult read = read_zip_cartridge(source.archive.c_str(), source.member, state.image);
    if (!archive_read_done(source.path.c_str(), read, error))
        return false;
    build_catalogue_tables(state.image, state.catalogue);
    return true;
}

bool names_archive(const char* path)
{
    std::string archive, member;
    return archive_kind(path) != ARCHIVE_NONE || split_member_path(path, archive, member);
}

bool read_image(const char* path, CartridgeImage& image, char (&error)[INPUT_ERROR_BUFFER])
{
    if (!names_archive(path))
        return read_done(path, read_cartridge_file(path, image), error);
    std::string named;
    const ArchiveResult read = read_from_archive(path, image, named);
    if (read.status == ARCHIVE_NO_MEMBER && archive_kind(path) == ARCHIVE_ZIP) {
        std::snprintf(error, sizeof error, "holds %d cartridges; name one as %s/NAME", read.sector_count, path);
        print_text(stderr, "%s: %s\n", path, error);
        return false;
    }
    return archive_read_done(named.c_str(), read, error);
}

bool read_dump(const char* path, CartridgeImage& image, DumpSize& size, char (&error)[INPUT_ERROR_BUFFER])
{
    const IoResult read = read_dump_file(path, image);
    size = check_dump_size(read.file_size);
    return read_done(path, read, error);
}

bool read_cartridge_for_command(CliState& state, const char* path, char (&error)[INPUT_ERROR_BUFFER])
{
    if (!read_image(path, state.image, error))
        return false;
    build_catalogue_tables(state.image, state.catalogue);
    return true;
}
