// The window's words for a change to the cartridge that it cannot make: files added
// from tapes (TAP and TZX), an entry renamed or deleted, a name typed for an entry;
// and for the blocks of a tape passed over. Platform-free; the text is
// Windows-1252, as every text the window shows, but for paths and tape texts in UTF-8.
#pragma once
#include <string>
#include "image/add_file.h"
#include "image/cartridge_edit.h"
#include "tape/tape_reader.h"
#include "text/name_input.h"

constexpr int CHANGE_TEXT_BUFFER = 1024;  // a path of 259 wide characters takes up to 777 bytes of UTF-8

// The reason a tape read from `path` cannot be added: its TZX refusal, else its files'.
const char* tape_refusal_text(const char* path, const TapeReadResult& result, const TzxReport& report,
                              char (&text)[CHANGE_TEXT_BUFFER]);
// The reasons of each reader: a TZX that cannot be read as it stands, blocks that make no files.
const char* tzx_refusal_text(const char* path, const TzxReadResult& result, const TzxReport& report,
                             char (&text)[CHANGE_TEXT_BUFFER]);
const char* tap_refusal_text(const char* path, const TapReadResult& result, char (&text)[CHANGE_TEXT_BUFFER]);
// A tape too large to read: far larger than any cartridge holds.
const char* tap_too_large_text(const char* path, char (&text)[CHANGE_TEXT_BUFFER]);

// For a tape whose report has notes: its title and author, then each note, a
// line each after "PATH: ", appended to `text`; nothing for a tape without notes.
void tape_notes_text(const char* path, const TzxReport& report, std::string& text);
// The reason `entries` cannot be added to the image whose catalogue is `catalogue`.
const char* add_refusal_text(const AddResult& result, const NewEntry* entries, const CartridgeImage& image,
                             const Catalogue& catalogue, char (&text)[CHANGE_TEXT_BUFFER]);
// The reason an entry cannot be renamed or deleted.
const char* edit_refusal_text(const EditResult& result, const CartridgeImage& image, const Catalogue& catalogue,
                              char (&text)[CHANGE_TEXT_BUFFER]);
// The reason a typed name cannot be a Spectrum name.
const char* name_refusal_text(const NameInput& input, char (&text)[CHANGE_TEXT_BUFFER]);

// "Delete NAME from the cartridge?"
const char* delete_question_text(const uint8_t* name, char (&text)[CHANGE_TEXT_BUFFER]);
