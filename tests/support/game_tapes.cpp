// The games' tapes, block by block.
#include "tests/support/game_tapes.h"
#include "tests/support/basic_builder.h"
#include "tests/support/tzx_builder.h"

namespace {

const Bytes SCREEN = pattern_bytes(6912, 1);
const Bytes CODE = pattern_bytes(300, 2);

}  // namespace

Bytes loader_file(const char* name, const std::string& line)
{
    const Bytes program = basic_line(10, line);
    return tap_standard_file(0, name, 10, uint16_t(program.size()), program);
}

const std::string GAME_LOADER = "[CLEAR][VAL]\"24999\":[LOAD]\"\"[SCREEN$]:[POKE][VAL]\"23739\",[CODE]\"o\":"
                                "[LOAD]\"\"[CODE]:[RANDOMIZE][USR][VAL]\"25000\"";

Bytes game_tap()
{
    return joined({loader_file("game", GAME_LOADER), tap_standard_file(3, "picture", 16384, 32768, SCREEN),
                   tap_standard_file(3, "main", 25000, 32768, CODE)});
}

Bytes game_tzx()
{
    return tzx_file({tzx_archive_info({{0x00, "Game"}, {0x02, "Someone"}}), tzx_blocks_from_tap(game_tap()),
                     tzx_direct_recording(100)});
}

Bytes custom_loader_tap()
{
    return joined({loader_file("fast", "[LOAD]\"\"[CODE]:[RANDOMIZE][USR][VAL]\"25000\""),
                   tap_standard_file(3, "turbo", 25000, 32768, CODE), tap_block(0xFF, SCREEN)});
}
