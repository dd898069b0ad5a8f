// What the ZX Interface 1 does to the Spectrum's memory, for loaders that move
// from tape to a cartridge: its system variables, PROG's new place and the
// channel and map a LOAD *"m" opens. Platform-free; docs/interface1_memory.md cites each figure.
#pragma once
#include <cstdint>

// Sources, as numbered in docs/interface1_memory.md:
//   [M]  ZX Interface 1 and ZX Microdrive manual, Sinclair Research 1983: its table of the new system
//        variables; page 49, the Microdrive channel's fields up to DCHK at offset 594, and the 32-byte map.
//   [L]  Ian Logan, Spectrum Microdrive Book, Melbourne House 1983: the extended system variables, the
//        Microdrive channel and map and how LOAD * opens and reclaims them.
//   [D]  Ian Logan & Frank O'Hara, The Complete Spectrum ROM Disassembly, Melbourne House 1983:
//        CLEAR (1EAC), TEST-ROOM (1F05), MAKE-ROOM (1655), usr-no (34B3).
//   [I]  Francis G. Miles, Index to the Spectrum ROM (Outlet magazine, 1991): PROG and the maps.
//   [B]  Sinclair ZX Spectrum BASIC manual, chapters 24 and 26; the BASin help on CLEAR and USR.

// The 48K system variables the plan below reads; addresses from [B] chapter 25 and [D].
constexpr uint16_t SYSVAR_CHANS = 23631;   // address of the channel information
constexpr uint16_t SYSVAR_PROG = 23635;    // address of the BASIC program
constexpr uint16_t SYSVAR_STKEND = 23653;  // start of spare space
constexpr uint16_t SYSVAR_RAMTOP = 23730;  // last byte of the BASIC system area
constexpr uint16_t SYSVAR_P_RAMT = 23732;  // last byte of physical RAM
constexpr uint16_t SYSTEM_VARIABLES_START = 23552;
constexpr uint16_t IY_FOR_BASIC = 23610;   // ERR_NR; BASIC's interrupt and interpreter index from IY [B ch. 26]

// Certain ([M] and [L] agree): the Interface 1 inserts 58 bytes of variables at
// 23734, where the channel information began, so CHANS and PROG move up by 58.
constexpr uint16_t IF1_VARIABLES_START = 23734;  // FLAGS3
constexpr int IF1_VARIABLES_LENGTH = 58;
constexpr uint16_t IF1_VARIABLES_LAST = IF1_VARIABLES_START + IF1_VARIABLES_LENGTH - 1;  // 23791, COPIES
constexpr uint16_t CHANS_WITHOUT_IF1 = 23734;
constexpr uint16_t CHANS_WITH_IF1 = CHANS_WITHOUT_IF1 + IF1_VARIABLES_LENGTH;  // 23792
constexpr uint16_t PROG_WITHOUT_IF1 = 23755;  // CHANS + the 21 bytes of channels K, S, R, P and 0x80
constexpr uint16_t PROG_WITH_IF1 = PROG_WITHOUT_IF1 + IF1_VARIABLES_LENGTH;  // 23813, with no map or extra channel open

// Certain ([M] page 49, [L]): a Microdrive ("M") channel is 595 bytes (0x0253: 11 bytes of
// addresses and length, the record's name, flags and map address, the 12-byte
// preambles, sector header, record descriptor, 512 data bytes and checksum);
// a Microdrive map is 32 bytes (one bit per sector, 256 sectors).
constexpr int MICRODRIVE_CHANNEL_LENGTH = 595;
constexpr int MICRODRIVE_MAP_LENGTH = 32;
// [L], [I]: maps lie between the Interface 1's variables and the channel
// information (CHANS moves up by 32 for each); a new channel goes at the end
// of the channel information, just before PROG. LOAD *"m" opens a temporary
// channel (and a map for its drive when none is open) and reclaims both when
// it ends. So while it loads, PROG and everything above it up to STKEND
// stand this much higher:
constexpr int LOAD_CHANNEL_SPACE = MICRODRIVE_CHANNEL_LENGTH + MICRODRIVE_MAP_LENGTH;  // 627

// Certain ([D] 1EB7 CLEAR-1): CLEAR n first deletes the variables and clears
// the screen (CLS; [B] and BASin: also RESTORE, and the GO SUB stack), then
// stops with "M RAMTOP no good" unless  STKEND + 50 < n <= P_RAMT.
// It stores 0x3E at n, puts the error return address at n-3..n-2 and SP at n-3.
constexpr int CLEAR_MARGIN = 50;
// Certain ([D] 1F05 TEST-ROOM, called by MAKE-ROOM for every insertion, the
// Interface 1's channel and map included): "4 Out of memory" unless
// STKEND + bytes wanted + 80 stays below SP.
constexpr int TEST_ROOM_MARGIN = 80;
// Not certain: no source gives how deep the machine stack is below RAMTOP while
// the Interface 1 makes its channel; this margin is chosen, and a CLEAR within it
// deserves a warning rather than a refusal.
constexpr int LOAD_STACK_ALLOWANCE = 64;
// Not certain either: above the program and its variables, while a loader runs, lie
// the edit line (the command that started it: RUN, or a LOAD *"m" of some 25 bytes),
// the work space and the calculator stack (a LOAD's few values). A chosen margin for all
// three; variables the loader makes with LET, FOR or DIM are not counted.
constexpr int BASIC_WORK_ALLOWANCE = 64;

// Certain ([B] ch. 24, BASin): after NEW a 48K's RAMTOP is 65367, under the
// 168 bytes of user-defined graphics at 65368..65535.
constexpr uint32_t RAMTOP_AFTER_NEW = 65367;
constexpr uint32_t UDG_START = 65368;
constexpr uint32_t MEMORY_END = 0x10000;

// The Interface 1's variables by name, for naming a POKE into one. Lengths and
// names as [M] lists them; 23772 as [L] describes it (not certain: lists differ
// on that entry's name).
struct If1Variable {
    uint16_t address;
    uint8_t length;
    const char* name;
    const char* contents;
};

constexpr If1Variable IF1_VARIABLES[] = {
    {23734, 1, "FLAGS3", "flags"},
    {23735, 2, "VECTOR", "address used to extend the BASIC interpreter"},
    {23737, 10, "SBRT", "ROM paging subroutine"},
    {23747, 2, "BAUD", "RS232 baud rate constant"},
    {23749, 1, "NTSTAT", "own network station number"},
    {23750, 1, "IOBORD", "border colour during I/O"},
    {23751, 2, "SER_FL", "RS232 workspace"},
    {23753, 2, "SECTOR", "Microdrive workspace"},
    {23755, 2, "CHADD_", "temporary store for CH_ADD"},
    {23757, 1, "NTRESP", "network response code"},
    {23758, 1, "NTDEST", "network destination station"},
    {23759, 1, "NTSRCE", "network source station"},
    {23760, 2, "NTNUMB", "network block number"},
    {23762, 1, "NTTYPE", "network header type"},
    {23763, 1, "NTLEN", "network data block length"},
    {23764, 1, "NTDCS", "network data checksum"},
    {23765, 1, "NTHCS", "network header checksum"},
    {23766, 2, "D_STR1", "drive number of the first file specifier"},
    {23768, 1, "S_STR1", "stream number"},
    {23769, 1, "L_STR1", "device type"},
    {23770, 2, "N_STR1", "length of the file name"},
    {23772, 2, "T_STR1", "address of the file name"},
    {23774, 8, "D_STR2", "second file specifier (MOVE, LOAD)"},
    {23782, 1, "HD_00", "file type"},
    {23783, 2, "HD_0B", "file length"},
    {23785, 2, "HD_0D", "start address"},
    {23787, 2, "HD_0F", "program length"},
    {23789, 2, "HD_11", "autostart line"},
    {23791, 1, "COPIES", "copies SAVE makes"},
};
constexpr int IF1_VARIABLE_COUNT = sizeof IF1_VARIABLES / sizeof IF1_VARIABLES[0];

// The variable holding `address`, or null when the Interface 1's variables do not reach it.
constexpr const If1Variable* if1_variable_at(uint32_t address)
{
    for (const If1Variable& v : IF1_VARIABLES)
        if (address >= v.address && address < uint32_t(v.address + v.length))
            return &v;
    return nullptr;
}

// The table covers 23734..23791 without gap or overlap.
constexpr bool if1_variables_contiguous()
{
    uint32_t next = IF1_VARIABLES_START;
    for (const If1Variable& v : IF1_VARIABLES) {
        if (v.address != next)
            return false;
        next += v.length;
    }
    return next == IF1_VARIABLES_LAST + 1u;
}
static_assert(if1_variables_contiguous());
