// A loader carrying the move routine, listed by listbasic (Fuse utilities)
// from a TAP: the REM line stays one line, and the call reads as usr_call_text says.
#include <gtest/gtest.h>
#include <string>
#include "tape/move_routine.h"
#include "tests/support/basic_builder.h"
#include "tests/support/posix/tool_output.h"
#include "tests/support/tap_builder.h"
#include "tests/support/test_files.h"

namespace {

TEST(MoveRoutineListing, ListbasicReadsTheRemLineAndTheCallAsWritten)
{
    std::string folder = std::string(LOOPCART_TEST_OUTPUT_DIR) + "/move_routine_listing";
    tool_output("mkdir -p '" + folder + "'");
    for (int offset : {5, 1234, 65535}) {
        MoveRoutine routine = make_move_routine(60000, 30000, 4000);
        ASSERT_EQ(routine.verdict, MOVE_ROUTINE_DONE);
        Bytes program = joined({rem_line(10, routine.bytes, MOVE_ROUTINE_SIZE),
                                basic_line_of_codes(20, joined({{0xF9}, usr_call_codes(offset)}))});  // RANDOMIZE

        std::string tap = folder + "/loader.tap";
        write_whole_file(tap, tap_standard_file(0, "loader", 0x8000, uint16_t(program.size()), program));
        std::string listing = tool_output("listbasic '" + tap + "'");
        ASSERT_FALSE(listing.empty()) << "listbasic gave nothing";
        EXPECT_EQ(count_of(listing, "\n"), 2) << listing;
        EXPECT_EQ(listing.rfind("   10 REM ", 0), 0u) << listing;
        EXPECT_NE(listing.find("\n   20 RANDOMIZE " + usr_call_text(offset) + "\n"), std::string::npos) << listing;
    }
}

}  // namespace
