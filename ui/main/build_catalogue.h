// The catalogue build as the window sees it: the list emptied and refilled,
// the cartridge-name label, the "All headers are corrupted!" box, the map redrawn;
// and the rebuild that follows a change to the entries.
#pragma once

constexpr const char NO_VALID_HEADER_TEXT[] = "All headers are corrupted!";
constexpr const char NO_VALID_HEADER_CAPTION[] = "Information";

// The list emptied, its redrawing held until the build's end, and the selected file
// forgotten: the first step of a load, and of a rebuild that clears the list.
void empty_catalogue_list();
// clear_list: the rebuild after a sector edit, which empties the list and
// forgets the selected file itself; a load has done that before.
void build_catalogue(bool clear_list);

// After any change to the entries: the image modified, and the catalogue, the list, the
// map and the panel built afresh from it. The selected file is forgotten.
void entries_changed();
