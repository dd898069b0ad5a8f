// The labels' colours as a table of rules, searched in order; the title; the keys the
// accelerator table leaves to the focused control.
#include "ui/main/main_dialog_model.h"
#include <cstdio>
#include <cstring>
#include "resources/resource_ids.h"
#include "text/file_path.h"

namespace {

enum LabelCondition {
    WHEN_ALWAYS,
    WHEN_HEADER_CHECKSUM_BAD,
    WHEN_DATA_LENGTH_BAD,
    WHEN_RECORD_CHECKSUM_BAD,
    WHEN_DATA_CHECKSUM_BAD,
    WHEN_IMAGE_MODIFIED,
};

struct LabelColourRule {
    int control;
    LabelCondition condition;
    LabelColour colour;
};

// Searched in this order.
constexpr LabelColourRule LABEL_COLOUR_RULES[] = {
    {IDC_WRONG_HEADER_FLAG, WHEN_ALWAYS, LABEL_COLOUR_RED},
    {IDC_NUMBER_REPEATED, WHEN_ALWAYS, LABEL_COLOUR_RED},
    {IDC_WRONG_RECORD_FLAG, WHEN_ALWAYS, LABEL_COLOUR_RED},
    {IDC_HEADER_CHECKSUM, WHEN_HEADER_CHECKSUM_BAD, LABEL_COLOUR_RED},
    {IDC_DATA_LENGTH, WHEN_DATA_LENGTH_BAD, LABEL_COLOUR_RED},
    {IDC_RECORD_CHECKSUM, WHEN_RECORD_CHECKSUM_BAD, LABEL_COLOUR_RED},
    {IDC_DATA_CHECKSUM, WHEN_DATA_CHECKSUM_BAD, LABEL_COLOUR_RED},
    {IDC_PATH_LABEL, WHEN_IMAGE_MODIFIED, LABEL_COLOUR_RED},
};

bool condition_holds(LabelCondition condition, const PanelFlags& flags, bool image_modified)
{
    switch (condition) {
    case WHEN_ALWAYS: return true;
    case WHEN_HEADER_CHECKSUM_BAD: return flags.header_checksum_bad;
    case WHEN_DATA_LENGTH_BAD: return flags.data_length_bad;
    case WHEN_RECORD_CHECKSUM_BAD: return flags.record_checksum_bad;
    case WHEN_DATA_CHECKSUM_BAD: return flags.data_checksum_bad;
    case WHEN_IMAGE_MODIFIED: return image_modified;
    }
    return false;
}

}  // namespace

LabelColour label_colour(int control_id, const PanelFlags& flags, bool image_modified)
{
    for (const LabelColourRule& rule : LABEL_COLOUR_RULES) {
        if (rule.control != control_id)
            continue;
        return condition_holds(rule.condition, flags, image_modified) ? rule.colour : LABEL_COLOUR_DEFAULT;
    }
    return LABEL_COLOUR_DEFAULT;
}

const char* window_title_text(const char* path, bool has_cartridge, bool image_modified,
                              char (&text)[TITLE_BUFFER])
{
    const size_t length = std::strlen(path);
    if (length == 0 && !has_cartridge) {
        std::snprintf(text, sizeof text, "Loopcart");
        return text;
    }
    const char* name = length == 0 ? UNTITLED_NAME : path + folder_part_length(path, length);
    std::snprintf(text, sizeof text, "%s%s - Loopcart", image_modified ? "*" : "", name);
    return text;
}

bool is_tape_file_name(const char* path)
{
    const size_t length = std::strlen(path);
    return has_extension(path, length, ".tap") || has_extension(path, length, ".tzx");
}

bool accelerators_take_key(int virtual_key, KeyFocus focus)
{
    switch (virtual_key) {
    case SHARED_KEY_RETURN:
        return focus == KEY_FOCUS_LIST;
    case SHARED_KEY_DELETE:
    case SHARED_KEY_F2:
        return focus != KEY_FOCUS_EDIT;
    default:
        return true;
    }
}
