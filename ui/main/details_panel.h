// The sector details panel (controls 1009, 1010, 1021..1033) and the enabling
// of the buttons that act on the Selection. The texts and flags come from
// details_panel_model.h; this sets them on the controls.
#pragma once

// From the map's paint when selected_sector has changed: fills or clears the
// panel and enables "View sector" for a sector.
void show_sector_details(int sector);
void update_details_panel(int sector);
void clear_details_panel();
// From the map's paint when selected_file has changed: the three export buttons.
void update_file_buttons();
