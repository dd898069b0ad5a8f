// The files of a tape a conversion works on, and the names it must avoid.
#include "tape/conversion_input.h"
#include <algorithm>
#include <memory>
#include "image/catalogue_entry.h"

namespace {

// A block of a flag of its own whose checksum fails: a custom loader's, whose
// checksum is its own too, so one more block no BASIC LOAD reaches.
bool own_loader_block(const TapeReading& reading, const TapReadResult& r)
{
    if (r.verdict != TAP_BAD_CHECKSUM)
        return false;
    for (int i = 0; i < reading.blocks.count; ++i) {
        const TapeBlock& block = reading.blocks.blocks[i];
        if (block.number == r.block)
            return block.flag != TAP_FLAG_HEADER && block.flag != TAP_FLAG_DATA;
    }
    return false;
}

}  // namespace

HeaderlessAs blank_names_kept()
{
    HeaderlessAs blank{};
    std::fill(std::begin(blank.name), std::end(blank.name), uint8_t(' '));
    blank.name_only = true;
    return blank;
}

bool files_to_convert(const TapeReading& reading, const TapReadResult& read, TapFiles& files,
                      std::vector<int>& loose)
{
    if (read.verdict == TAP_DONE)
        return true;
    if (read.verdict != TAP_BLOCK_WITHOUT_HEADER && !own_loader_block(reading, read))
        return false;
    std::unique_ptr<TapeBlocks> before(new TapeBlocks(reading.blocks));
    int index = 0;
    while (index < before->count && before->blocks[index].number != read.block)
        ++index;
    for (int i = index; i < reading.blocks.count; ++i)
        loose.push_back(reading.blocks.blocks[i].number);
    before->count = index;
    const HeaderlessAs blank = blank_names_kept();
    if (pair_tape_files(*before, {TAP_DONE, 0, 0, 0}, &blank, files).verdict != TAP_DONE)
        files.count = 0;
    return true;
}

std::vector<SpectrumName> names_on_cartridge(const CartridgeImage& image, const Catalogue& catalogue)
{
    std::vector<SpectrumName> names;
    for (int k = 0; k < catalogue.file_count; ++k) {
        SpectrumName n;
        std::copy_n(entry_name(image, catalogue, k), SPECTRUM_NAME_LENGTH, n.begin());
        names.push_back(n);
    }
    return names;
}
