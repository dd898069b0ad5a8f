// The move routine's refusals, and naming the Interface 1's variable under
// an address; the routine itself runs on an emulated Z80 in tests/z80/.
#include <gtest/gtest.h>
#include <string>
#include "tape/interface1_memory.h"
#include "tape/move_routine.h"

namespace {

struct RefusalCase {
    uint32_t source, destination, length;
    MoveRoutineVerdict verdict;
};

TEST(MoveRoutine, RefusesEmptyBlocksAndBlocksPastTheTopOfMemory)
{
    const RefusalCase cases[] = {
        {30000, 40000, 0, MOVE_ROUTINE_EMPTY},
        {0xFFFF, 30000, 2, MOVE_ROUTINE_PAST_END},
        {30000, 0xFFFF, 2, MOVE_ROUTINE_PAST_END},
        {0x10000 - 5, 30000, 5, MOVE_ROUTINE_DONE},
        {30000, 0x10000 - 5, 5, MOVE_ROUTINE_DONE},
        {30000, 30000, 100, MOVE_ROUTINE_DONE},
    };
    for (const RefusalCase& c : cases)
        EXPECT_EQ(make_move_routine(c.source, c.destination, c.length).verdict, c.verdict)
            << c.source << " to " << c.destination << ", " << c.length << " bytes";
}

TEST(If1Variables, NameTheVariableUnderAnAddressAndNothingOutside)
{
    struct {
        uint32_t address;
        const char* name;  // null: not one of the Interface 1's
    } cases[] = {
        {23733, nullptr}, {23734, "FLAGS3"}, {23739, "SBRT"}, {23746, "SBRT"},
        {23747, "BAUD"},  {23791, "COPIES"}, {23792, nullptr},
    };
    for (const auto& c : cases) {
        const If1Variable* v = if1_variable_at(c.address);
        EXPECT_EQ(v ? std::string(v->name) : std::string("none"), c.name ? c.name : "none") << c.address;
    }
}

}  // namespace
