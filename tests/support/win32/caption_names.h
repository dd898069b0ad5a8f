// Whether a window's caption names it: the name itself, or the name after " - "
// where the window names its document first ("Sector 4 (number 76) - Data
// window", "demo - File"). For narrow and wide captions alike.
#pragma once
#include <string>

template <typename Text>
bool caption_names(const Text& caption, const Text& name)
{
    const Text ending = Text{' ', '-', ' '} + name;
    return caption == name || (caption.size() > ending.size() &&
                               caption.compare(caption.size() - ending.size(), ending.size(), ending) == 0);
}
