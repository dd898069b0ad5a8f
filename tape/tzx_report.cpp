// The words of a TZX's report; see tzx_report.h.
#include "tape/tzx_report.h"
#include <cstdio>
#include "tape/tzx_block_kinds.h"
#include "text/windows_1252_text.h"

namespace {

// What a block passed over held, after its name and ID.
const char* passed_over_words(TzxContent content)
{
    switch (content) {
    case TZX_CONTENT_SOUND:
        return "which holds sound, not bytes";
    case TZX_CONTENT_OTHER_MACHINE:
        return "which holds data for the Commodore 64";
    case TZX_CONTENT_SNAPSHOT:
        return "which holds a snapshot, not files";
    default:
        return "passed over by its length";
    }
}

}  // namespace

const char* tzx_note_text(const TzxNote& note, char (&text)[TZX_NOTE_TEXT_BUFFER])
{
    const TzxBlockKind& kind = tzx_block_kind(note.id);
    switch (note.kind) {
    case TZX_NOTE_PASSED_OVER:
        std::snprintf(text, sizeof text, "block %d: %s (0x%02X), %s", note.block, kind.name, unsigned(note.id),
                      passed_over_words(kind.content));
        break;
    case TZX_NOTE_FLAG:
        std::snprintf(text, sizeof text, "block %d: %s (0x%02X) with flag 0x%02X, so taken as a block without a header",
                      note.block, kind.name, unsigned(note.id), unsigned(note.flag));
        break;
    case TZX_NOTE_CHECKSUM:
        std::snprintf(text, sizeof text, "block %d: %s (0x%02X) with checksum 0x%02X where 0x%02X is right",
                      note.block, kind.name, unsigned(note.id), unsigned(note.checksum), unsigned(note.expected));
        break;
    }
    return text;
}

const char* tzx_archive_text(const TzxReport& report, char (&text)[TZX_ARCHIVE_TEXT_BUFFER])
{
    char title[windows_1252_utf8_buffer(255)];
    char author[windows_1252_utf8_buffer(255)];
    windows_1252_to_utf8(report.title, report.title ? report.title_length : 0, title, sizeof title);
    windows_1252_to_utf8(report.author, report.author ? report.author_length : 0, author, sizeof author);
    if (report.title && report.author)
        std::snprintf(text, sizeof text, "\"%s\" by %s", title, author);
    else if (report.title)
        std::snprintf(text, sizeof text, "\"%s\"", title);
    else if (report.author)
        std::snprintf(text, sizeof text, "by %s", author);
    else
        text[0] = '\0';
    return text;
}
