// The catalogue build as the window sees it: the list emptied and refilled,
// the cartridge-name label, the "All headers are corrupted!" box, the map redrawn.
#pragma once

constexpr const char NO_VALID_HEADER_TEXT[] = "All headers are corrupted!";
constexpr const char NO_VALID_HEADER_CAPTION[] = "Information";

// clear_list: the rebuild after a sector edit, which empties the list and
// forgets the selected file itself; a load has done that before.
void build_catalogue(bool clear_list);
