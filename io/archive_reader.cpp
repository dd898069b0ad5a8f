// Zip directories read from the file's end and members inflated with zlib,
// through the same system calls as every other read.
#include "io/archive_reader.h"
#include <zlib.h>
#include <cstring>
#include "io/file_io_platform.h"
#include "text/ascii_case.h"

namespace {

constexpr uint32_t END_SIGNATURE = 0x06054b50;
constexpr uint32_t DIRECTORY_SIGNATURE = 0x02014b50;
constexpr uint32_t LOCAL_SIGNATURE = 0x04034b50;
constexpr int END_SIZE = 22;
constexpr int END_COMMENT_MAX = 65535;
constexpr int DIRECTORY_ENTRY_SIZE = 46;
constexpr int LOCAL_HEADER_SIZE = 30;
constexpr uint16_t FLAG_ENCRYPTED = 0x0001;
constexpr uint16_t METHOD_STORED = 0;
constexpr uint16_t METHOD_DEFLATED = 8;
constexpr int CHUNK = 65536;

// The largest cartridge's file; room for one byte more tells a larger member.
constexpr uint64_t UNPACKED_MAX = CARTRIDGE_STORAGE_SIZE;

uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

ArchiveResult result(ArchiveStatus status) { return {status, {}, 0, 0, 0}; }

ArchiveResult io_failed(IoStep step, int error)
{
    ArchiveResult r = result(ARCHIVE_IO_FAILED);
    r.io = {IO_FAILED, error, 0, 0, step};
    return r;
}

// An open file, closed when it goes out of scope.
struct OpenFile {
    intptr_t handle = -1;
    uint64_t size = 0;
    ~OpenFile()
    {
        if (handle != -1)
            close_file(handle);
    }
};

ArchiveResult open_archive(const char* path, OpenFile& file)
{
    int error = open_for_reading(path, file.handle);
    if (error != 0) {
        file.handle = -1;
        return io_failed(IO_AT_OPEN, error);
    }
    error = size_of_file(file.handle, file.size);
    return error != 0 ? io_failed(IO_AT_SIZE, error) : result(ARCHIVE_OK);
}

ArchiveResult read_at(OpenFile& file, uint64_t offset, uint8_t* bytes, uint64_t count)
{
    if (offset > file.size || count > file.size - offset)
        return result(ARCHIVE_DAMAGED);
    int error = seek_file(file.handle, offset);
    if (error == 0)
        error = read_bytes(file.handle, bytes, count);
    return error != 0 ? io_failed(IO_AT_READ, error) : result(ARCHIVE_OK);
}

// The unpacked bytes tested as an MDR file's and put into the image.
ArchiveResult take_cartridge(const std::vector<uint8_t>& unpacked, uint64_t count, CartridgeImage& image)
{
    ArchiveResult r = result(ARCHIVE_OK);
    r.size = count;
    const MdrSize size = check_mdr_size(count);
    if (size.verdict == MDR_SIZE_NOT_MDR) {
        r.status = ARCHIVE_NOT_MDR;
        return r;
    }
    r.sector_count = size.sector_count;
    if (size.verdict == MDR_SIZE_TOO_MANY_SECTORS) {
        r.status = ARCHIVE_TOO_MANY_SECTORS;
        return r;
    }
    std::memcpy(image.storage, unpacked.data(), size_t(count));
    image.sector_count = size.sector_count;
    return r;
}

// Inflates `compressed` bytes from the file's current place (raw deflate, or
// gzip with its header and trailer) into `unpacked`, stopping at UNPACKED_MAX.
ArchiveResult inflate_from(OpenFile& file, uint64_t compressed, bool gzip, std::vector<uint8_t>& unpacked,
                           uint64_t& count)
{
    z_stream z = {};
    if (inflateInit2(&z, gzip ? 16 + MAX_WBITS : -MAX_WBITS) != Z_OK)
        return result(ARCHIVE_DAMAGED);
    unpacked.resize(size_t(UNPACKED_MAX + 1));
    z.next_out = unpacked.data();
    z.avail_out = uInt(UNPACKED_MAX + 1);
    std::vector<uint8_t> chunk(CHUNK);
    ArchiveResult r = result(ARCHIVE_DAMAGED);
    int status = Z_OK;
    while (status == Z_OK) {
        if (z.avail_in == 0) {
            if (compressed == 0)
                break;  // the bytes ran out before the stream's end
            const uint64_t n = compressed < CHUNK ? compressed : CHUNK;
            int error = read_bytes(file.handle, chunk.data(), n);
            if (error != 0) {
                r = io_failed(IO_AT_READ, error);
                break;
            }
            compressed -= n;
            z.next_in = chunk.data();
            z.avail_in = uInt(n);
        }
        status = inflate(&z, Z_NO_FLUSH);
        if (z.avail_out == 0 && status != Z_STREAM_END) {
            r = result(ARCHIVE_TOO_LARGE);
            break;
        }
    }
    count = z.total_out;
    if (status == Z_STREAM_END)
        r = result(ARCHIVE_OK);
    r.size = count;
    inflateEnd(&z);
    return r;
}

}  // namespace

ArchiveKind archive_kind(const char* path)
{
    const std::string name = path;
    if (ends_with_ignoring_case(name, ".zip"))
        return ARCHIVE_ZIP;
    if (ends_with_ignoring_case(name, ".gz"))
        return ARCHIVE_GZIP;
    return ARCHIVE_NONE;
}

bool split_member_path(const char* path, std::string& archive, std::string& member)
{
    if (path_exists(path))
        return false;
    const std::string whole = path;
    constexpr char SEPARATORS[] = "/\\";
    for (size_t at = whole.find_first_of(SEPARATORS); at != std::string::npos;
         at = whole.find_first_of(SEPARATORS, at + 1)) {
        const std::string before = whole.substr(0, at);
        if (archive_kind(before.c_str()) == ARCHIVE_ZIP && at + 1 < whole.size()) {
            archive = before;
            member = whole.substr(at + 1);
            return true;
        }
    }
    return false;
}

bool member_name_safe(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\' || (name.size() >= 2 && name[1] == ':'))
        return false;
    size_t start = 0;
    for (;;) {
        const size_t end = name.find_first_of("/\\", start);
        if (name.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0)
            return false;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

bool member_is_archive(const std::string& name)
{
    for (const char* ending : {".zip", ".gz", ".tgz", ".7z", ".rar", ".bz2", ".xz", ".tar", ".lzh", ".arj"})
        if (ends_with_ignoring_case(name, ending))
            return true;
    return false;
}

bool member_is_cartridge(const std::string& name) { return ends_with_ignoring_case(name, ".mdr"); }

ArchiveResult list_zip_members(const char* path, std::vector<ZipMember>& members)
{
    members.clear();
    OpenFile file;
    ArchiveResult r = open_archive(path, file);
    if (r.status != ARCHIVE_OK)
        return r;
    // The end record lies within the last 22 bytes and a comment of at most 65,535.
    const uint64_t tail = file.size < uint64_t(END_SIZE + END_COMMENT_MAX) ? file.size : END_SIZE + END_COMMENT_MAX;
    std::vector<uint8_t> end_bytes(static_cast<size_t>(tail));
    r = read_at(file, file.size - tail, end_bytes.data(), tail);
    if (r.status != ARCHIVE_OK)
        return r;
    int end = -1;
    for (int at = int(tail) - END_SIZE; at >= 0 && end < 0; --at)
        if (le32(&end_bytes[size_t(at)]) == END_SIGNATURE &&
            size_t(at) + END_SIZE + le16(&end_bytes[size_t(at) + 20]) == size_t(tail))
            end = at;
    if (end < 0)
        return result(ARCHIVE_NOT_ZIP);
    const uint8_t* e = &end_bytes[size_t(end)];
    const uint16_t entries = le16(e + 10);
    const uint32_t directory_size = le32(e + 12);
    const uint32_t directory_offset = le32(e + 16);
    if (entries == 0xFFFF || directory_size == 0xFFFFFFFFu || directory_offset == 0xFFFFFFFFu)
        return result(ARCHIVE_ZIP64);
    if (le16(e + 4) != 0 || le16(e + 6) != 0 || le16(e + 8) != entries)
        return result(ARCHIVE_DAMAGED);  // spanned over several disks
    const uint64_t end_offset = file.size - tail + uint64_t(end);
    if (uint64_t(directory_offset) + directory_size > end_offset)
        return result(ARCHIVE_DAMAGED);
    std::vector<uint8_t> directory(directory_size);
    r = read_at(file, directory_offset, directory.data(), directory_size);
    if (r.status != ARCHIVE_OK)
        return r;
    size_t at = 0;
    for (int k = 0; k < entries; ++k) {
        if (at + DIRECTORY_ENTRY_SIZE > directory.size() || le32(&directory[at]) != DIRECTORY_SIGNATURE)
            return result(ARCHIVE_DAMAGED);
        const uint8_t* d = &directory[at];
        const size_t name_length = le16(d + 28);
        const size_t entry_size = DIRECTORY_ENTRY_SIZE + name_length + le16(d + 30) + le16(d + 32);
        if (at + entry_size > directory.size())
            return result(ARCHIVE_DAMAGED);
        ZipMember m;
        m.name.assign(reinterpret_cast<const char*>(d + DIRECTORY_ENTRY_SIZE), name_length);
        m.flags = le16(d + 8);
        m.method = le16(d + 10);
        m.crc = le32(d + 16);
        m.compressed_size = le32(d + 20);
        m.size = le32(d + 24);
        m.local_offset = le32(d + 42);
        if (m.compressed_size == 0xFFFFFFFFu || m.size == 0xFFFFFFFFu || m.local_offset == 0xFFFFFFFFu)
            return result(ARCHIVE_ZIP64);
        if (m.local_offset + uint64_t(LOCAL_HEADER_SIZE) + m.compressed_size > end_offset)
            return result(ARCHIVE_DAMAGED);
        if (!m.name.empty() && m.name.back() != '/')
            members.push_back(m);
        at += entry_size;
    }
    return result(ARCHIVE_OK);
}

ArchiveResult read_zip_cartridge(const char* path, const ZipMember& member, CartridgeImage& image)
{
    if (!member_name_safe(member.name))
        return result(ARCHIVE_UNSAFE_NAME);
    if (member_is_archive(member.name))
        return result(ARCHIVE_NESTED);
    if (member.flags & FLAG_ENCRYPTED)
        return result(ARCHIVE_ENCRYPTED);
    if (member.method != METHOD_STORED && member.method != METHOD_DEFLATED) {
        ArchiveResult r = result(ARCHIVE_METHOD);
        r.method = member.method;
        return r;
    }
    if (member.size > UNPACKED_MAX) {
        ArchiveResult r = result(ARCHIVE_TOO_LARGE);
        r.size = member.size;
        return r;
    }
    OpenFile file;
    ArchiveResult r = open_archive(path, file);
    if (r.status != ARCHIVE_OK)
        return r;
    uint8_t local[LOCAL_HEADER_SIZE];
    r = read_at(file, member.local_offset, local, LOCAL_HEADER_SIZE);
    if (r.status != ARCHIVE_OK)
        return r;
    if (le32(local) != LOCAL_SIGNATURE)
        return result(ARCHIVE_DAMAGED);
    const uint64_t data = member.local_offset + LOCAL_HEADER_SIZE + le16(local + 26) + le16(local + 28);
    if (data > file.size || member.compressed_size > file.size - data)
        return result(ARCHIVE_DAMAGED);
    if (int error = seek_file(file.handle, data))
        return io_failed(IO_AT_READ, error);

    std::vector<uint8_t> unpacked;
    uint64_t count = 0;
    if (member.method == METHOD_STORED) {
        if (member.compressed_size != member.size)
            return result(ARCHIVE_DAMAGED);
        unpacked.resize(member.size);
        if (int error = read_bytes(file.handle, unpacked.data(), member.size))
            return io_failed(IO_AT_READ, error);
        count = member.size;
    } else {
        r = inflate_from(file, member.compressed_size, false, unpacked, count);
        if (r.status != ARCHIVE_OK)
            return r;
    }
    // The directory's size and CRC are the member's word on what it holds.
    if (count != member.size || crc32(0, unpacked.data(), uInt(count)) != member.crc)
        return result(ARCHIVE_DAMAGED);
    return take_cartridge(unpacked, count, image);
}

ArchiveResult read_gzip_cartridge(const char* path, CartridgeImage& image)
{
    const std::string inner(path, std::strlen(path) - (archive_kind(path) == ARCHIVE_GZIP ? 3 : 0));
    if (member_is_archive(inner))
        return result(ARCHIVE_NESTED);
    OpenFile file;
    ArchiveResult r = open_archive(path, file);
    if (r.status != ARCHIVE_OK)
        return r;
    std::vector<uint8_t> unpacked;
    uint64_t count = 0;
    r = inflate_from(file, file.size, true, unpacked, count);
    if (r.status != ARCHIVE_OK)
        return r;
    return take_cartridge(unpacked, count, image);
}
