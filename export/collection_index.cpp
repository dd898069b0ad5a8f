// One cartridge's facts for an index, and the duplicates among many.
#include "export/collection_index.h"
#include <algorithm>
#include "image/catalogue_entry.h"
#include "image/file_header.h"
#include "text/ascii_case.h"
#include "text/damage_text.h"
#include "text/file_header_text.h"
#include "text/utf8_name.h"
#include "text/verdict_text.h"
#include "view/entry_bytes.h"
#include "view/file_view.h"
#include "view/png_file.h"

namespace {

std::string reasons_text(const DamageReasons& reasons)
{
    std::string text;
    for (int i = 0; i < reasons.count; ++i) {
        char reason[DAMAGE_TEXT_BUFFER];
        text += (i ? "; " : "") + std::string(damage_reason_text(reasons.reasons[i], reason));
    }
    return text;
}

// A screen's picture, or the lines of a listing or stream: the first for the
// page, all (up to the search's limit) for the search box.
void add_view(const EntryBytes& bytes, int cartridge, ScreensShown& screens, IndexEntry& entry)
{
    const FileViewKind kind = file_view_kind(bytes, entry.is_file);
    // Code would be a hex dump: nothing to read or look for.
    if (kind == FILE_VIEW_CODE)
        return;
    if (kind == FILE_VIEW_SCREEN) {
        const auto shown = screens.first_in.find(entry.hash);
        if (shown != screens.first_in.end()) {
            entry.screen_shown_in = shown->second;
            return;
        }
    }
    const FileView view = view_entry_bytes(bytes, entry.is_file, false);
    if (view.kind == FILE_VIEW_SCREEN) {
        entry.thumbnail = indexed_png_file(view.pixels, SCREEN_WIDTH, SCREEN_HEIGHT);
        screens.first_in.emplace(entry.hash, cartridge);
        return;
    }
    for (const SpectrumText& line : view.lines) {
        const std::string text = readable_text(line);
        if (entry.listing.size() < size_t(INDEX_LISTING_LINES))
            entry.listing.push_back(text);
        if (entry.text.size() + text.size() + 1 > INDEX_SEARCH_TEXT_MAX)
            break;
        for (char c : text)
            entry.text += ascii_lower(c);
        entry.text += '\n';
    }
}

void index_entry(const CartridgeImage& image, const Catalogue& catalogue, int k, DamageReasons& reasons,
                 int cartridge, ScreensShown& screens, IndexEntry& entry)
{
    char utf8[NAME_UTF8_BUFFER];
    entry = {};
    entry.index = k + 1;
    entry.screen_shown_in = -1;
    const uint8_t* name = entry_name(image, catalogue, k);
    entry.name = format_spectrum_name_utf8(name, utf8);
    std::copy(name, name + SPECTRUM_NAME_LENGTH, entry.raw_name);
    entry.is_file = file_kind_is_file(image, catalogue, k);
    entry.damaged = damaged(image, catalogue, k);
    if (entry.damaged) {
        find_damage_reasons(image, catalogue, k, reasons);
        entry.damage = reasons_text(reasons);
    }
    entry.size = catalogue.entries[k].file_size;
    entry.records = chain_length(catalogue, k);
    for (int r = 0; r < entry.records; ++r)
        entry.sectors.push_back(chain_sector(catalogue, k, r));
    entry.has_header = has_file_header(image, catalogue, k);
    if (entry.has_header) {
        const uint8_t* header = sector_data(sector_at(image, first_sector(catalogue, k)));
        char description[FILE_HEADER_TEXT_BUFFER];
        entry.file_type = file_type(header);
        entry.header_text = describe_file_header(header, description);
        entry.length = file_length(header);
        entry.start_address = start_address(header);
        entry.program_length = program_length(header);
        entry.autostart_line = autostart_line(header);
    }
    EntryBytes bytes;
    read_entry_bytes(image, catalogue, k, bytes);
    entry.hash = content_hash(bytes.bytes.data(), bytes.bytes.size());
    add_view(bytes, cartridge, screens, entry);
}

}  // namespace

void index_cartridge(const CartridgeImage& image, const Catalogue& catalogue, DamageReasons& reasons,
                     ScreensShown& screens, IndexCartridge& out)
{
    char utf8[NAME_UTF8_BUFFER];
    out.summary = summarise_cartridge(image, catalogue);
    out.label = out.summary.named ? format_spectrum_name_utf8(cartridge_name(sector_at(image, catalogue.name_sector)), utf8)
                                  : "";
    out.sector_count = image.sector_count;
    out.write_protected = write_protect(image) != 0;
    out.sound = cartridge_sound(out.summary);
    out.verdict = cartridge_verdict_text(out.summary, image.sector_count, catalogue.file_count);
    out.hash = content_hash(image.storage, size_t(write_protect_offset(image)) + 1);
    out.entries.resize(size_t(catalogue.file_count));
    for (int k = 0; k < catalogue.file_count; ++k)
        index_entry(image, catalogue, k, reasons, out.number, screens, out.entries[size_t(k)]);
}

void count_cartridge(const IndexCartridge& cartridge, CollectionTotals& totals)
{
    ++totals.cartridges;
    ++(cartridge.sound ? totals.sound : totals.damaged);
    totals.format_marks += cartridge.summary.format_marks;
    totals.entries += int(cartridge.entries.size());
    for (const IndexEntry& entry : cartridge.entries)
        totals.bytes += uint64_t(entry.size);
}
