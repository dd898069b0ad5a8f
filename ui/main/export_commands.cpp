// The export commands: each asks for a destination, then writes one block per
// record of the file's chain. A failed export leaves no half-written file and
// never destroys the file it was to replace; a file too big for a TAP is
// refused with a box before any dialog, and a damaged file's TAP whose header
// was cut to the bytes written says so in a box after saving.
#include "ui/main/export_commands.h"
#include <cstdio>
#include "export/output_name.h"
#include "export/tap_export.h"
#include "image/catalogue_entry.h"
#include "ui/main/program_state.h"
#include "ui/win32/message_boxes.h"
#include "ui/win32/save_command.h"

namespace {

const wchar_t TAP_FILTER[] = L"TAP files\0*.TAP\0";
constexpr int TOO_BIG_TEXT_BUFFER = 192;
constexpr char CUT_CAPTION[] = "Loopcart";
constexpr int CUT_TEXT_BUFFER = 96 + TAP_CUT_TEXT_BUFFER;

// The sink of put_export_blocks and put_tap_image: one write per block; a
// failed one has shown its box and removed the temporary.
bool put_block(void* context, const uint8_t* bytes, int count)
{
    return write_safe_block(*static_cast<SafeWrite*>(context), bytes, DWORD(count));
}

// The entry's name as the command line's export names its file.
const char* suggested_name(int entry, const char* extension, char (&name)[SUGGESTED_NAME_BUFFER])
{
    return suggested_file_name(entry_name(cartridge_image, catalogue, entry), extension, name);
}

}  // namespace

void export_file_data(int entry, ExportForm form)
{
    SafeWrite write;
    char name[SUGGESTED_NAME_BUFFER];
    if (!begin_save(write, main_window.main_dialog, nullptr, nullptr, suggested_name(entry, "", name)))
        return;
    if (put_export_blocks(cartridge_image, catalogue, entry, form, {put_block, &write}) >= 0)
        commit_safe_write(write);
}

void export_tap(int entry)
{
    // A TAP block's 16-bit length would lose the top of the size: refused before the dialog.
    if (export_verdict(cartridge_image, catalogue, entry, EXPORT_FORM_TAP, true) == EXPORT_TOO_BIG_FOR_TAP) {
        char text[TOO_BIG_TEXT_BUFFER];
        std::snprintf(text, sizeof text,
                      "The file holds %d bytes after its header: more than a TAP block can hold (%d).\n\n"
                      "\"Save file...\" still writes it as stored, and \"Save file payload...\" its data alone.",
                      export_size(cartridge_image, catalogue, entry, EXPORT_FORM_PAYLOAD), TAP_PAYLOAD_MAX);
        show_error_box(main_window.main_dialog, text);
        return;
    }
    SafeWrite write;
    char name[SUGGESTED_NAME_BUFFER];
    if (!begin_save(write, main_window.main_dialog, TAP_FILTER, L"tap", suggested_name(entry, ".tap", name)))
        return;
    TapImageResult written = put_tap_image(cartridge_image, catalogue, entry, {put_block, &write});
    if (written.bytes < 0 || !commit_safe_write(write) || !written.cut.cut)
        return;
    char words[TAP_CUT_TEXT_BUFFER];
    char text[CUT_TEXT_BUFFER];
    std::snprintf(text, sizeof text, "The file is damaged. The TAP's header describes the bytes written: %s.",
                  tap_cut_text(written.cut, words));
    message_box(main_window.main_dialog, text, CUT_CAPTION, MB_ICONWARNING | MB_TASKMODAL);
}
