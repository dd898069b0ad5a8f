// Wording the cartridge summary and the selected entry's chain for the status bar.
#include "ui/main/status_bar_model.h"

namespace {

std::string counted(int count, const char* one, const char* more)
{
    return std::to_string(count) + " " + (count == 1 ? one : more);
}

}  // namespace

StatusTexts status_texts(const CartridgeImage& image, const Catalogue& catalogue, int selected_file)
{
    StatusTexts t;
    if (image.sector_count <= 0)
        return t;
    const CartridgeSummary s = summarise_cartridge(image, catalogue);
    t.parts[STATUS_SECTORS] = std::to_string(s.sectors_in_use) + " in use, " + std::to_string(s.sectors_free) +
                              " free, " + std::to_string(s.sectors_bad) + " bad";
    if (s.format_marks > 0)
        t.parts[STATUS_SECTORS] += ", " + counted(s.format_marks, "FORMAT mark", "FORMAT marks");
    t.parts[STATUS_ENTRIES] =
        counted(catalogue.file_count, "entry", "entries") + ", " + std::to_string(s.damaged_entries) + " damaged";
    t.parts[STATUS_SELECTED] = selected_entry_text(catalogue, selected_file);
    return t;
}

std::string selected_entry_text(const Catalogue& catalogue, int selected_file)
{
    if (selected_file < 0 || selected_file >= catalogue.file_count)
        return "";
    const int records = chain_length(catalogue, selected_file);
    std::string text = "entry " + std::to_string(selected_file + 1) + (records == 1 ? ": sector " : ": sectors ");
    for (int k = 0; k < records; ++k)
        text += (k ? ", " : "") + std::to_string(chain_sector(catalogue, selected_file, k));
    return text;
}
