// The memory plan a converted loader follows (set out in tape/move_routine.h):
// the RAMTOP its loads need, which CODE blocks load higher and where, and a
// warning wherever the mend is not certain. Platform-free arithmetic on the
// loader's CLEARs and LOADs in program order.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum MemoryEventKind {
    MEMORY_CLEAR,         // value: CLEAR's value, when known
    MEMORY_LOAD_CODE,     // value: where the block goes, when known; length: its bytes
    MEMORY_LOAD_DATA,     // an array into the variables; length: its bytes
    MEMORY_LOAD_PROGRAM,  // the next program: nothing after it runs
};

struct MemoryEvent {
    MemoryEventKind kind;
    int line_number;
    bool known;
    uint32_t value;
    uint32_t length;
    std::string name;  // a LOAD's file as the report names it, quoted
};

struct MemoryLoader {
    std::vector<MemoryEvent> events;  // CLEARs and the LOADs of the tape's files, in program order
    uint32_t file_length;             // the converted program and its variables, added lines included
    uint32_t variables_length;        // the variables saved with it
    bool sets_udgs;                   // USR "a" and the like: the loader defines graphics
    bool routine_line_free;           // a line number after the last is free for the move routine's REM line
};

enum BlockPlan {
    BLOCK_IN_PLACE,    // loads where its tape put it (or is no CODE block)
    BLOCK_MOVED,       // loads at load_at, above RAMTOP, and is moved into place after the last load
    BLOCK_NOT_MENDED,  // loads where its tape put it, with a warning
};

struct MemoryNote {
    int line_number;
    std::string text;
};

struct MemoryPlan {
    uint32_t basic_top;         // E: the highest STKEND while the loader runs
    uint32_t needed_ramtop;     // r: the RAMTOP the loads need
    int first_load, last_load;  // events; -1 when the program loads no file of the tape
    bool raise;                 // RAMTOP is r while the files load
    bool insert_clear;          // by a CLEAR r before the first load, as no CLEAR comes before it
    std::vector<int> raised;    // the CLEARs whose value becomes r
    bool give_back;             // CLEAR given_back after the last load
    uint32_t given_back;        // c: the RAMTOP the tape's loader left after its loads
    std::vector<BlockPlan> blocks;   // per event
    std::vector<uint32_t> load_at;   // per event: where a moved block loads
    std::vector<int> moved;          // the moved blocks' events, in load order
    std::vector<MemoryNote> warnings;
};

MemoryPlan plan_loader_memory(const MemoryLoader& loader);

// "24000–24029": the addresses `length` bytes from `start` take.
std::string address_range_text(uint32_t start, uint32_t length);
