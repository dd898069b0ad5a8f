// The Selection changes here alone, whoever asks (the list, the map, a
// command, a rebuild), and everything that shows it follows: the map's
// picture, the file buttons and the details panel.
#pragma once

// A row was selected in the list (or deselected: -1): its file and first sector.
void select_listed_file(int entry);
// A cell of the map was clicked: the sector, the file kept.
void select_sector(int sector);
// Selects the row of `entry` (or none for -1) without the list reporting it
// back; the sector is kept.
void select_file_in_list(int entry);
// After the Selection or the catalogue changed behind these calls (a load, a
// rebuild): the map's picture, the file buttons when the file changed and the
// panel when the sector did brought up to date, then the map repainted.
void show_selection();
