// The sentences of the window's refusals and of the delete question, from the
// core's verdicts.
#include "ui/main/cartridge_change_model.h"
#include <cstdio>
#include "tape/tzx_block_kinds.h"
#include "text/spectrum_name.h"

namespace {

constexpr char WRITE_PROTECTED_TEXT[] =
    "The cartridge is write-protected. Click \"Write protected\" to allow changes.";

}  // namespace

const char* tap_refusal_text(const char* path, const TapReadResult& r, char (&text)[CHANGE_TEXT_BUFFER])
{
    switch (r.verdict) {
    case TAP_DONE:
        text[0] = '\0';
        break;
    case TAP_NO_BLOCKS:
        std::snprintf(text, sizeof text, "%s holds no tape blocks.", path);
        break;
    case TAP_BLOCK_PAST_END:
        std::snprintf(text, sizeof text, "%s: block %d runs past the end of the file (%u bytes where %u are left).",
                      path, r.block, unsigned(r.expected), unsigned(r.found));
        break;
    case TAP_BLOCK_TOO_SHORT:
        std::snprintf(text, sizeof text, "%s: block %d is too short to hold a flag and a checksum.", path, r.block);
        break;
    case TAP_BAD_CHECKSUM:
        std::snprintf(text, sizeof text, "%s: block %d has the checksum %02X where %02X is right.", path, r.block,
                      unsigned(r.found), unsigned(r.expected));
        break;
    case TAP_HEADER_WITHOUT_DATA:
        std::snprintf(text, sizeof text, "%s: block %d is a header with no data block after it.", path, r.block);
        break;
    case TAP_LENGTH_MISMATCH:
        std::snprintf(text, sizeof text, "%s: block %d holds %u bytes where its header says %u.", path, r.block,
                      unsigned(r.found), unsigned(r.expected));
        break;
    case TAP_BLOCK_WITHOUT_HEADER:
    case TAP_SECOND_HEADERLESS_BLOCK:
        std::snprintf(text, sizeof text, "%s: block %d is a data block without a header, so it has no name.", path,
                      r.block);
        break;
    case TAP_TOO_MANY_FILES:
        std::snprintf(text, sizeof text, "%s holds more files than a cartridge can (%u).", path, unsigned(r.expected));
        break;
    case TAP_BLANK_NAME:
        std::snprintf(text, sizeof text,
                      "%s: block %d is a header whose name is all spaces, so the file has no name.", path, r.block);
        break;
    case TAP_BLOCK_TOO_LONG:
        std::snprintf(text, sizeof text, "%s: block %d holds %u bytes, more than a file can (%u).", path, r.block,
                      unsigned(r.found), unsigned(r.expected));
        break;
    }
    return text;
}

const char* tzx_refusal_text(const char* path, const TzxReadResult& r, const TzxReport& report,
                             char (&text)[CHANGE_TEXT_BUFFER])
{
    const char* name = tzx_block_kind(r.id).name;
    switch (r.verdict) {
    case TZX_DONE:
        text[0] = '\0';
        break;
    case TZX_HEADER_CUT_SHORT:
        std::snprintf(text, sizeof text, "%s is cut short: a TZX header takes %u bytes, the file has %u.", path,
                      unsigned(r.expected), unsigned(r.found));
        break;
    case TZX_NOT_TZX:
        std::snprintf(text, sizeof text, "%s is not a TZX: \"ZXTape!\" is followed by %02X, not %02X.", path,
                      unsigned(r.found), unsigned(r.expected));
        break;
    case TZX_UNKNOWN_VERSION:
        std::snprintf(text, sizeof text, "%s is a TZX of version %u.%02u; versions 1.xx can be read.", path,
                      unsigned(report.major), unsigned(report.minor));
        break;
    case TZX_BLOCK_PAST_END:
        std::snprintf(text, sizeof text,
                      "%s: block %d at offset %u, %s (%02X), runs past the end of the file (%llu bytes where %llu "
                      "are left).",
                      path, r.block, unsigned(r.offset), name, unsigned(r.id), (unsigned long long)r.expected,
                      (unsigned long long)r.found);
        break;
    case TZX_UNKNOWN_BLOCK:
        std::snprintf(text, sizeof text,
                      "%s: block %d at offset %u has the unknown ID %02X, whose length a TZX of version %u.%02u "
                      "does not give.",
                      path, r.block, unsigned(r.offset), unsigned(r.id), unsigned(report.major),
                      unsigned(report.minor));
        break;
    case TZX_DATA_BLOCK_TOO_SHORT:
        std::snprintf(text, sizeof text, "%s: block %d at offset %u, %s (%02X), is too short to hold a flag and a "
                      "checksum.", path, r.block, unsigned(r.offset), name, unsigned(r.id));
        break;
    case TZX_NO_DATA_BLOCKS:
        std::snprintf(text, sizeof text, "%s holds no blocks of bytes, nothing a cartridge can take.", path);
        break;
    }
    return text;
}

const char* tape_refusal_text(const char* path, const TapeReadResult& r, const TzxReport& report,
                              char (&text)[CHANGE_TEXT_BUFFER])
{
    if (r.tzx.verdict != TZX_DONE)
        return tzx_refusal_text(path, r.tzx, report, text);
    return tap_refusal_text(path, r.files, text);
}

void tape_notes_text(const char* path, const TzxReport& report, std::string& text)
{
    if (report.note_count == 0)
        return;
    const auto line = [&](const char* words) {
        if (!text.empty())
            text += "\n";
        text += path;
        text += ": ";
        text += words;
    };
    char archive[TZX_ARCHIVE_TEXT_BUFFER];
    if (*tzx_archive_text(report, archive))
        line(archive);
    for (int i = 0; i < report.note_count; ++i) {
        char note[TZX_NOTE_TEXT_BUFFER];
        line(tzx_note_text(report.notes[i], note));
    }
    if (report.notes_left_out > 0) {
        char more[64];
        std::snprintf(more, sizeof more, "%d more blocks like these", report.notes_left_out);
        line(more);
    }
}

const char* tap_too_large_text(const char* path, char (&text)[CHANGE_TEXT_BUFFER])
{
    std::snprintf(text, sizeof text, "%s is far larger than a cartridge can hold.", path);
    return text;
}

const char* add_refusal_text(const AddResult& r, const NewEntry* entries, const CartridgeImage& image,
                             const Catalogue& catalogue, char (&text)[CHANGE_TEXT_BUFFER])
{
    char name[NAME_TEXT_BUFFER];
    switch (r.verdict) {
    case ADD_DONE:
        text[0] = '\0';
        break;
    case ADD_NO_VALID_HEADER:
        std::snprintf(text, sizeof text, "No sector of the cartridge has a valid header: there is nothing to write on.");
        break;
    case ADD_WRITE_PROTECTED:
        std::snprintf(text, sizeof text, "%s", WRITE_PROTECTED_TEXT);
        break;
    case ADD_NAME_TWICE:
        std::snprintf(text, sizeof text, "\"%s\" comes twice among the files to add.",
                      format_spectrum_name_trimmed(entries[r.item].name, name));
        break;
    case ADD_NAME_TAKEN:
        std::snprintf(text, sizeof text, "\"%s\" is already on the cartridge.",
                      format_spectrum_name_trimmed(entry_name(image, catalogue, r.other), name));
        break;
    case ADD_TOO_LARGE:
        std::snprintf(text, sizeof text, "\"%s\" needs %d sectors, more than the cartridge's %d.",
                      format_spectrum_name_trimmed(entries[r.item].name, name), r.needed, r.available);
        break;
    case ADD_NOT_ENOUGH_FREE:
        std::snprintf(text, sizeof text, "The files need %d free sector%s; %d %s free.", r.needed,
                      r.needed == 1 ? "" : "s", r.available, r.available == 1 ? "is" : "are");
        break;
    }
    return text;
}

const char* edit_refusal_text(const EditResult& r, const CartridgeImage& image, const Catalogue& catalogue,
                              char (&text)[CHANGE_TEXT_BUFFER])
{
    char name[NAME_TEXT_BUFFER];
    switch (r.verdict) {
    case EDIT_DONE:
        text[0] = '\0';
        break;
    case EDIT_NO_SUCH_ENTRY:
        std::snprintf(text, sizeof text, "No file is selected.");
        break;
    case EDIT_NO_VALID_HEADER:
        std::snprintf(text, sizeof text, "No sector of the cartridge has a valid header.");
        break;
    case EDIT_WRITE_PROTECTED:
        std::snprintf(text, sizeof text, "%s", WRITE_PROTECTED_TEXT);
        break;
    case EDIT_NAME_TAKEN:
        std::snprintf(text, sizeof text, "\"%s\" is already the name of another entry.",
                      format_spectrum_name_trimmed(entry_name(image, catalogue, r.other), name));
        break;
    }
    return text;
}

const char* name_refusal_text(const NameInput& input, char (&text)[CHANGE_TEXT_BUFFER])
{
    switch (input.verdict) {
    case NAME_INPUT_OK:
        text[0] = '\0';
        break;
    case NAME_INPUT_EMPTY:
        std::snprintf(text, sizeof text, "A name needs at least one character other than a space.");
        break;
    case NAME_INPUT_TOO_LONG:
        std::snprintf(text, sizeof text, "A name holds at most 10 characters; this one has %d.", input.characters);
        break;
    case NAME_INPUT_NOT_UTF8:
    case NAME_INPUT_BAD_CHARACTER:
        std::snprintf(text, sizeof text,
                      "Character %d cannot be stored in a Spectrum name: a name holds letters, digits, the "
                      "printable signs, \xA3 and \xA9.",
                      input.position);
        break;
    }
    return text;
}

const char* delete_question_text(const uint8_t* name, char (&text)[CHANGE_TEXT_BUFFER])
{
    char shown[NAME_TEXT_BUFFER];
    std::snprintf(text, sizeof text, "Delete \"%s\" from the cartridge?", format_spectrum_name_trimmed(name, shown));
    return text;
}
