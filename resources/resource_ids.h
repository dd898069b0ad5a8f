/* Dialog and control ids, shared by the resource script and the program. */
#pragma once

// The program's icon: the lowest icon id, so the one Explorer shows for loopcart.exe.
#define IDI_LOOPCART 1

#define IDD_MAIN 1000
#define IDC_OPEN 1001
#define IDC_SAVE 1002
#define IDC_PATH_LABEL 1003
#define IDC_CARTRIDGE_LABEL 1004
#define IDC_CATALOGUE_LIST 1005
#define IDC_SAVE_FILE 1006
#define IDC_SAVE_PAYLOAD 1007
#define IDC_SAVE_TAP 1008
#define IDC_PANEL_CARTRIDGE_NAME 1009
#define IDC_PANEL_FILE_NAME 1010
#define IDC_VIEW_SECTOR 1011
#define IDC_WRITE_PROTECTED 1020
#define IDC_WRONG_HEADER_FLAG 1021
#define IDC_SECTOR_NUMBER 1022
#define IDC_CARTRIDGE_NAME_CAPTION 1023
#define IDC_HEADER_CHECKSUM 1024
#define IDC_WRONG_RECORD_FLAG 1025
#define IDC_FILE_NAME_CAPTION 1026
#define IDC_TYPE 1027
#define IDC_RECORD_NUMBER 1028
#define IDC_DATA_LENGTH 1029
#define IDC_END_OF_FILE 1030
#define IDC_RECORD_CHECKSUM 1031
#define IDC_DATA_CHECKSUM 1032
#define IDC_NUMBER_REPEATED 1033

#define IDD_DATA_WINDOW 2000
#define IDC_VIEW_SECTOR_HEADER 2001
#define IDC_VIEW_RECORD_HEADER 2002
#define IDC_VIEW_DATA 2003
#define IDC_HIDE_CHECKSUM 2004
#define IDC_HEX_GRID 2005
#define IDC_SAVE_DATA 2006
#define IDC_CHECKSUM_STATUS 2007
#define IDC_READ_ONLY_HINT 2008

#define IDD_FILE_WINDOW 4000
#define IDC_FILE_PICTURE 4001
#define IDC_FILE_TEXT 4002
#define IDC_FILE_STOP 4003
#define IDC_SAVE_TEXT 4004
#define IDC_SAVE_PICTURE 4005
// Ctrl+F in the File window.
#define IDD_FIND_TEXT 4100
#define IDC_FIND_TEXT 4101

#define IDR_CATALOGUE_MENU 1100
// The main window's keys: Ctrl+O, Ctrl+S, Ctrl+Shift+S, F2, Delete, Enter, Ctrl+Z and Ctrl+Y.
#define IDR_MAIN_KEYS 1101
#define IDM_RENAME 1040
#define IDM_DELETE 1041
// Keyboard commands without a control of their own: Ctrl+S saves in place; Enter
// on the list opens the entry's view.
#define IDM_SAVE_IN_PLACE 1042
#define IDM_VIEW_FILE 1043
// Ctrl+Z and Ctrl+Y: the last change to the cartridge undone, and done again.
#define IDM_UNDO 1044
#define IDM_REDO 1045
// "About Loopcart..." in the main window's system menu: below 0xF000 with the low four
// bits clear, as WM_SYSCOMMAND ids must be.
#define IDM_ABOUT 0x0FF0
// The system menu's "Recent cartridges": one id for each of the ten, 16 apart for the
// same reason.
#define IDM_RECENT_FIRST 0x0E00
#define IDM_RECENT_STEP 0x10

#define IDD_RENAME 3000
#define IDC_RENAME_TEXT 3001

#define IDD_TAPE_ADD 5000
#define IDC_TAPE_FILES 5001
#define IDC_TAPE_PASSED_OVER 5002
#define IDC_TAPE_CONVERT 5003
#define IDC_TAPE_BOOT 5004
#define IDC_TAPE_MESSAGES 5005
