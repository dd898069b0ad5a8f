// The table of TZX 1.20 block IDs; see tzx_block_kinds.h. The lengths follow
// the description's "length:" lines ([0F,10,11]+12 is 3 bytes at 0x0F, plus
// 0x12). The one exception is ID 35, whose offsets the description writes in
// decimal: its 4-byte length follows the 10-byte identification, at 10.
#include "tape/tzx_block_kinds.h"

namespace {

constexpr TzxBlockKind BLOCK_KINDS[] = {
    // id, name, content, length_at, length_size, multiplier, fixed; the description's "length:"
    {0x10, "a standard speed data block", TZX_CONTENT_DATA, 0x02, 2, 1, 0x04},  // [02,03]+04
    {0x11, "a turbo speed data block", TZX_CONTENT_DATA, 0x0F, 3, 1, 0x12},     // [0F,10,11]+12
    {0x12, "a pure tone", TZX_CONTENT_NO_BYTES, 0, 0, 0, 0x04},                  // 04
    {0x13, "a pulse sequence", TZX_CONTENT_NO_BYTES, 0x00, 1, 2, 0x01},         // [00]*02+01
    {0x14, "a pure data block", TZX_CONTENT_DATA, 0x07, 3, 1, 0x0A},             // [07,08,09]+0A
    {0x15, "a direct recording", TZX_CONTENT_SOUND, 0x05, 3, 1, 0x08},           // [05,06,07]+08
    {0x16, "a C64 ROM type data block", TZX_CONTENT_OTHER_MACHINE, 0x00, 4, 1, 0x04},    // deprecated: [00,01,02,03]+04
    {0x17, "a C64 turbo tape data block", TZX_CONTENT_OTHER_MACHINE, 0x00, 4, 1, 0x04},  // deprecated: [00,01,02,03]+04
    {0x18, "a CSW recording", TZX_CONTENT_SOUND, 0x00, 4, 1, 0x04},              // [00,01,02,03]+04
    {0x19, "a generalized data block", TZX_CONTENT_SOUND, 0x00, 4, 1, 0x04},     // [00,01,02,03]+04
    {0x20, "a pause", TZX_CONTENT_NO_BYTES, 0, 0, 0, 0x02},                      // 02
    {0x21, "a group start", TZX_CONTENT_NO_BYTES, 0x00, 1, 1, 0x01},             // [00]+01
    {0x22, "a group end", TZX_CONTENT_NO_BYTES, 0, 0, 0, 0x00},                  // 00
    {0x23, "a jump to block", TZX_CONTENT_NO_BYTES, 0, 0, 0, 0x02},              // 02
    {0x24, "a loop start", TZX_CONTENT_NO_BYTES, 0, 0, 0, 0x02},                 // 02
    {0x25, "a loop end", TZX_CONTENT_NO_BYTES, 0, 0, 0, 0x00},                   // 00
    {0x26, "a call sequence", TZX_CONTENT_NO_BYTES, 0x00, 2, 2, 0x02},           // [00,01]*02+02
    {0x27, "a return from sequence", TZX_CONTENT_NO_BYTES, 0, 0, 0, 0x00},       // 00
    {0x28, "a select block", TZX_CONTENT_NO_BYTES, 0x00, 2, 1, 0x02},            // [00,01]+02
    {0x2A, "a stop-the-tape-in-48K block", TZX_CONTENT_NO_BYTES, 0, 0, 0, 0x04},    // 04
    {0x2B, "a set signal level", TZX_CONTENT_NO_BYTES, 0, 0, 0, 0x05},           // 05
    {0x30, "a text description", TZX_CONTENT_NO_BYTES, 0x00, 1, 1, 0x01},       // [00]+01
    {0x31, "a message block", TZX_CONTENT_NO_BYTES, 0x01, 1, 1, 0x02},           // [01]+02
    {0x32, "an archive info block", TZX_CONTENT_ARCHIVE_INFO, 0x00, 2, 1, 0x02},  // [00,01]+02
    {0x33, "a hardware type block", TZX_CONTENT_NO_BYTES, 0x00, 1, 3, 0x01},     // [00]*03+01
    {0x34, "an emulation info block", TZX_CONTENT_NO_BYTES, 0, 0, 0, 0x08},      // deprecated: 08
    {0x35, "a custom info block", TZX_CONTENT_NO_BYTES, 10, 4, 1, 14},  // decimal: 10 characters, then the length
    {0x40, "a snapshot block", TZX_CONTENT_SNAPSHOT, 0x01, 3, 1, 0x04},          // deprecated: [01,02,03]+04
    {0x5A, "a glue block", TZX_CONTENT_NO_BYTES, 0, 0, 0, 0x09},                 // 09
};

constexpr TzxBlockKind UNKNOWN_BLOCK = {0x00, "an unknown block", TZX_CONTENT_UNKNOWN, 0x00, 4, 1, 0x04};

}  // namespace

const TzxBlockKind& tzx_block_kind(uint8_t id)
{
    for (const TzxBlockKind& kind : BLOCK_KINDS)
        if (kind.id == id)
            return kind;
    return UNKNOWN_BLOCK;
}
