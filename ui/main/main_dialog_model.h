// The main dialog without windows: which colours each static label is drawn
// in. Platform-free; main_dialog.cpp applies the answer to WM_CTLCOLORSTATIC.
#pragma once
#include <cstdint>
#include "ui/main/details_panel_model.h"

enum LabelColour {
    LABEL_DEFAULT,  // left to the dialog manager
    LABEL_RED,      // red text on the button face
    LABEL_FAINT,    // button-face text 0x20 darker per channel: barely visible
};

// The first rule that names the control decides; a control no rule names, or
// whose rule's condition does not hold, keeps the default colours.
LabelColour label_colour(int control_id, const PanelFlags& flags, bool image_modified, uint8_t write_protect);
