// The dispatch of view_file: an entry's bytes read as far as they go, then
// the view its kind and file type call for.
#include "view/file_view.h"
#include "image/file_header.h"
#include "text/file_header_text.h"
#include "view/entry_bytes.h"
#include "view/hex_dump.h"
#include "view/screen_pixels.h"
#include "view/stream_view.h"

namespace {

// `header` is null for a stream and for a file too short to hold one.
FileViewKind kind_of(const uint8_t* header, bool is_file)
{
    if (!is_file)
        return FILE_VIEW_STREAM;
    if (!header)
        return FILE_VIEW_CODE;
    switch (file_type(header)) {
    case FILE_TYPE_PROGRAM:
        return FILE_VIEW_PROGRAM;
    case FILE_TYPE_NUMBER_ARRAY:
        return FILE_VIEW_NUMBER_ARRAY;
    case FILE_TYPE_CHARACTER_ARRAY:
        return FILE_VIEW_CHARACTER_ARRAY;
    case FILE_TYPE_CODE:
        return is_screen_length(file_length(header)) ? FILE_VIEW_SCREEN : FILE_VIEW_CODE;
    }
    return FILE_VIEW_CODE;
}

void add_stop(FileView& view, const std::string& stop)
{
    view.stop += (view.stop.empty() ? "" : "; ") + stop;
}

void show_hex_dump(FileView& view)
{
    view.kind = FILE_VIEW_CODE;
    view.lines = hex_dump(view.bytes.data(), int(view.bytes.size()), view.address, view.dump_column);
}

void show_screen(FileView& view, const uint8_t* header)
{
    const int length = file_length(header);
    const int count = int(view.bytes.size());
    draw_screen(view.bytes.data(), count < length ? count : length, length, view.pixels);
    char description[FILE_HEADER_TEXT_BUFFER];
    std::string line = describe_file_header(header, description);
    line += length == SCREEN_FILE_SIZE ? ": a screen of 256 x 192 pixels in 32 x 24 colour cells"
                                       : ": a screen's bitmap of 256 x 192 pixels, black on white";
    view.lines.push_back(line);
    if (count < length)
        add_stop(view, "the screen stops after " + std::to_string(count) + " of its " + std::to_string(length) +
                           " bytes");
}

// A program or an array holds file_length bytes; any more the records carry are not its.
int contents_count(const FileView& view, const uint8_t* header)
{
    int count = int(view.bytes.size());
    return count < file_length(header) ? count : file_length(header);
}

void show_program(FileView& view, const uint8_t* header)
{
    int autostart = program_starts_itself(header) ? autostart_line(header) : -1;
    view.program = view_program(view.bytes.data(), contents_count(view, header), file_length(header),
                                program_length(header), autostart);
    view.lines = program_lines(view.program);
    if (!view.program.stop.empty())
        add_stop(view, view.program.stop);
}

void show_array(FileView& view, const uint8_t* header)
{
    bool characters = view.kind == FILE_VIEW_CHARACTER_ARRAY;
    std::string name(1, array_variable_letter(header));
    if (characters)
        name += '$';
    view.array = view_array(view.bytes.data(), contents_count(view, header), name, characters);
    view.lines = array_lines(view.array);
    if (!view.array.stop.empty())
        add_stop(view, view.array.stop);
}

}  // namespace

FileViewKind file_view_kind(const EntryBytes& entry_bytes, bool is_file)
{
    const std::vector<uint8_t>& bytes = entry_bytes.bytes;
    return kind_of(is_file && bytes.size() >= size_t(FILE_HEADER_SIZE) ? bytes.data() : nullptr, is_file);
}

FileView view_file(const CartridgeImage& image, const Catalogue& catalogue, int entry, bool hex)
{
    EntryBytes entry_bytes;
    read_entry_bytes(image, catalogue, entry, entry_bytes);
    return view_entry_bytes(entry_bytes, file_kind_is_file(image, catalogue, entry), hex);
}

FileView view_entry_bytes(const EntryBytes& entry_bytes, bool is_file, bool hex)
{
    FileView view = {};
    view.stop = entry_bytes.stop;
    const std::vector<uint8_t>& bytes = entry_bytes.bytes;
    const uint8_t* header = is_file && bytes.size() >= size_t(FILE_HEADER_SIZE) ? bytes.data() : nullptr;
    view.bytes.assign(bytes.begin() + (header ? FILE_HEADER_SIZE : 0), bytes.end());
    view.dump_column = DUMP_OFFSETS;
    if (header && (file_type(header) == FILE_TYPE_PROGRAM || file_type(header) == FILE_TYPE_CODE)) {
        view.address = start_address(header);
        view.dump_column = DUMP_ADDRESSES;
    }

    view.kind = hex ? FILE_VIEW_CODE : kind_of(header, is_file);
    // The one place each kind gets its view.
    switch (view.kind) {
    case FILE_VIEW_SCREEN:
        show_screen(view, header);
        break;
    case FILE_VIEW_PROGRAM:
        show_program(view, header);
        break;
    case FILE_VIEW_NUMBER_ARRAY:
    case FILE_VIEW_CHARACTER_ARRAY:
        show_array(view, header);
        break;
    case FILE_VIEW_STREAM:
        view.lines = stream_lines(view.bytes.data(), int(view.bytes.size()));
        break;
    case FILE_VIEW_CODE:
        show_hex_dump(view);
        break;
    }
    return view;
}
