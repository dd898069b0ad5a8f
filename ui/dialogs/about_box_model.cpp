// The About box's text, built from what the build knows about itself.
#include "ui/dialogs/about_box_model.h"

std::string about_text(const AboutFacts& facts)
{
    std::string text = "Loopcart ";
    text += facts.version;
    text += "\nZX Spectrum Microdrive cartridge images\n\n";
    text += facts.licence;
    text += "\n";
    text += facts.copyright;
    text += "\n\nHow to use it: ";
    text += README_PLACE;
    return text;
}
