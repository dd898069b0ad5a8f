// Why a sector is bad and why a catalogue entry is damaged, worked out from
// the sectors and the catalogue. Platform-free.
#pragma once
#include <cstdint>
#include "image/cartridge_image.h"
#include "image/catalogue.h"

// SectorFault bits: the checks a sector fails, in the order a sector is read.
constexpr uint8_t FAULT_HEADER_FLAG = 1;
constexpr uint8_t FAULT_HEADER_CHECKSUM = 2;
constexpr uint8_t FAULT_RECORD_FLAG = 4;
constexpr uint8_t FAULT_RECORD_CHECKSUM = 8;
constexpr uint8_t FAULT_RECORD_LENGTH = 16;
constexpr uint8_t FAULT_DATA_CHECKSUM = 32;
constexpr int SECTOR_FAULT_COUNT = 6;

// Every check `sector` fails. The record length and the data checksum count
// only when the record does not look free, as for the sector's status.
uint8_t sector_faults(const uint8_t* sector);

enum DamageKind {
    DAMAGE_BAD_SECTOR,           // record `record` lies on bad sector `sector`
    DAMAGE_RECORDS_MISSING,      // records `record`..`last_record`: no sector of the name and kind holds them
    DAMAGE_NO_END,               // no end-of-entry record, and no higher record of the name and kind exists
    DAMAGE_DUPLICATE,            // the first record, `record`, is held by entry `entry` as well
    DAMAGE_CONTINUES_ELSEWHERE,  // the record after the last, `record`, is held by entry `entry`
    DAMAGE_STARTS_LATE,          // starts at record `record` while its lower records are in other entries
};

struct DamageReason {
    DamageKind kind;
    int record;       // 0..255
    int last_record;  // DAMAGE_RECORDS_MISSING only
    int sector;       // DAMAGE_BAD_SECTOR only: sector index
    int entry;        // DAMAGE_DUPLICATE, DAMAGE_CONTINUES_ELSEWHERE: catalogue index
};

// Records below the first (each a range or a bad sector), the first's
// duplicate, every chain sector, what follows the last.
constexpr int DAMAGE_REASONS_MAX = 256 + 1 + CARTRIDGE_MAX_SECTORS + 1;

struct DamageReasons {
    DamageReason reasons[DAMAGE_REASONS_MAX];  // in record order, below the chain first
    int count;                                 // 0 exactly when the entry is not damaged
};

// Why entry `entry` is damaged. "Holds" means a sector that does not look free
// and is no FORMAT mark carries the entry's name, kind and that record
// number, as the chain building matches them, whether or not it is valid.
void find_damage_reasons(const CartridgeImage& image, const Catalogue& catalogue, int entry, DamageReasons& out);
