// loopcart-cli add-stream: a file's bytes onto a cartridge as a stream, as
// PRINT # writes one.
#include <cstdio>
#include "cli/addition_output.h"
#include "cli/cartridge_input.h"
#include "cli/entry_output.h"
#include "cli/input_files.h"
#include "cli/typed_name.h"

int run_add_stream(const AddStreamOptions& options)
{
    if (!load_cartridge_to_change(options.change))
        return EXIT_TROUBLE;
    uint8_t name[SPECTRUM_NAME_LENGTH];
    if (!name_typed(options.change.cartridge.c_str(), options.name.c_str(), name))
        return EXIT_TROUBLE;
    int count = 0;
    const uint8_t* bytes = read_input(options.file.c_str(), count);
    if (!bytes)
        return EXIT_TROUBLE;
    NewEntry entry;
    new_stream_entry(name, bytes, count, entry);
    EntrySource source = {options.file.c_str(), 0};
    AddResult result = add_entries(cartridge_image, catalogue, &entry, 1, {options.replace, options.change.force});
    if (result.verdict != ADD_DONE)
        return refuse_addition(options.change, result, &entry, &source);
    char quoted[QUOTED_NAME_BUFFER];
    char what[QUOTED_NAME_BUFFER + 48];
    std::snprintf(what, sizeof what, "added stream %s of %d byte%s", quoted_name(name, quoted), count,
                  count == 1 ? "" : "s");
    char done[DONE_TEXT_BUFFER];
    return write_change(options.change, addition_done_text(what, result, done));
}
