// loopcart-cli new: a blank cartridge as FORMAT makes one, written to a file
// that is not there yet, or over one with --force.
#include <cstdio>
#include "cli/cartridge_input.h"
#include "cli/commands.h"
#include "cli/entry_output.h"
#include "cli/output_file.h"
#include "cli/typed_name.h"
#include "image/blank_cartridge.h"

int run_new(const NewOptions& options)
{
    const char* path = options.output.c_str();
    uint8_t name[SPECTRUM_NAME_LENGTH];
    if (!name_typed(path, options.name.c_str(), name))
        return EXIT_TROUBLE;
    FormatResult format = format_blank_cartridge(cartridge_image, options.sectors, name);
    if (format.verdict != FORMAT_DONE) {
        std::fprintf(stderr, "%s: %d sectors: a cartridge has 1 to %d\n", path, format.sector_count,
                     CARTRIDGE_MAX_SECTORS);
        return EXIT_TROUBLE;
    }
    if (!write_new_image_file(path, cartridge_image, options.force))
        return EXIT_TROUBLE;
    char quoted[QUOTED_NAME_BUFFER];
    const int sectors = cartridge_image.sector_count;
    std::printf("%s: new cartridge %s, %d sector%s, all free\n", path, quoted_name(name, quoted), sectors,
                sectors == 1 ? "" : "s");
    return EXIT_FINE;
}
