#!/usr/bin/env python3
# Builds the Data window's bitmap font file (cse.fon, face "Vavuved Ivizuz") from the
# readable 8x8 glyph source resources/cse_font.txt: a Windows NE font library with one
# fixed-pitch raster FONT resource (FNT 3.0) per pixel height the program asks for.
"""Usage: make_fon.py GLYPH_SOURCE OUTPUT_FON"""

import struct
import sys

from generator import SourceError, run_generator

FACE_NAME = "Vavuved Ivizuz"
MODULE_NAME = "CSE"
COPYRIGHT = "Loopcart project; Spectrum-style glyphs of its own design"

DESIGN_SIZE = 8  # every source picture is 8x8
CODE_COUNT = 128  # codes 0..127; the glyph index the grid draws equals the code
DEFAULT_CODE = 0  # the control-code box stands in for anything the font lacks
BREAK_CODE = 0x20

# (cell height, cell width, scale): the program asks for (13 * dpi + dpi / 2) / 96 pixels,
# i.e. 13, 16, 20 and 26 at 96, 120, 144 and 192 dpi. Wine and Windows do not scale bitmap
# pixels to a height the file lacks, so every one of those heights is a strike of its own;
# whole scale factors keep the single-pixel strokes crisp.
STRIKES = (
    (13, 8, 1),
    (16, 8, 1),
    (20, 16, 2),
    (26, 16, 2),
)

DEVICE_RES = 96  # the strikes are designed for a 96-dpi device metric, as screen fonts are
WEIGHT_NORMAL = 400
FF_MODERN = 0x30  # low bit clear: fixed pitch (the bit's name, TMPF_FIXED_PITCH, is inverted)
DFF_FIXED = 0x0001
DFF_1COLOR = 0x0010
FNT_HEADER_SIZE = 148  # FNT 3.0; its glyph entries are a 16-bit width and a 32-bit offset
FONTDIR_HEADER_SIZE = 113  # the part of an FNT header a FONTDIR entry repeats

NE_OFFSET = 0x80
ALIGN_SHIFT = 4  # resources start on 16-byte boundaries
RT_FONTDIR = 0x8007
RT_FONT = 0x8008
FONT_ID_BASE = 1


def parse_glyph_source(text):
    """Returns a list of CODE_COUNT pictures, each 8 rows of 8 booleans (True = ink)."""
    pictures = [None] * CODE_COUNT
    code = None
    rows = []
    for number, raw in enumerate(text.splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith(";"):
            continue
        if line.startswith("char "):
            if code is not None:
                raise SourceError("line %d: picture of 0x%02X has %d rows, not 8"
                                  % (number, code, len(rows)))
            fields = line.split()
            try:
                code = int(fields[1], 16)
            except (IndexError, ValueError):
                raise SourceError("line %d: expected 'char 0xNN'" % number)
            if not 0 <= code < CODE_COUNT:
                raise SourceError("line %d: code 0x%X out of range" % (number, code))
            if pictures[code] is not None:
                raise SourceError("line %d: code 0x%02X drawn twice" % (number, code))
            rows = []
            continue
        if code is None:
            raise SourceError("line %d: picture row before any 'char' line" % number)
        if len(line) != DESIGN_SIZE or set(line) - set(".#"):
            raise SourceError("line %d: a row is 8 cells of '.' or '#'" % number)
        rows.append([cell == "#" for cell in line])
        if len(rows) == DESIGN_SIZE:
            pictures[code] = rows
            code = None
    if code is not None:
        raise SourceError("picture of 0x%02X is incomplete at the end" % code)
    missing = [c for c in range(CODE_COUNT) if pictures[c] is None]
    if missing:
        raise SourceError("no picture for codes " + ", ".join("0x%02X" % c for c in missing))
    return pictures


def glyph_columns(picture, height, width, scale):
    """The glyph's bitmap as FNT stores it: byte columns of 8 pixels, left to right, each
    holding every row top to bottom, most significant bit leftmost."""
    top = (height - DESIGN_SIZE * scale) // 2
    left = (width - DESIGN_SIZE * scale) // 2
    out = bytearray()
    for column in range((width + 7) // 8):
        for y in range(height):
            design_y = (y - top) // scale if y >= top else -1
            byte = 0
            for bit in range(8):
                x = column * 8 + bit
                design_x = (x - left) // scale if x >= left else -1
                if (0 <= design_y < DESIGN_SIZE and 0 <= design_x < DESIGN_SIZE
                        and picture[design_y][design_x]):
                    byte |= 0x80 >> bit
            out.append(byte)
    return bytes(out)


def strike_points(height):
    """Nominal size in points at DEVICE_RES, rounded half up."""
    return (height * 72 * 2 + DEVICE_RES) // (DEVICE_RES * 2)


def fnt_header(height, width, scale, size, bits_offset, face_offset, width_bytes):
    # The baseline lies under design row 6; rows 7 and below hang as descenders.
    top = (height - DESIGN_SIZE * scale) // 2
    ascent = top + 7 * scale
    header = bytearray()
    header += struct.pack("<HI", 0x0300, size)
    header += COPYRIGHT.encode("ascii").ljust(60, b"\0")[:60]
    header += struct.pack(
        "<HHHHHHHBBBHBHHBHHBBBBHIIIIB",
        0,                      # dfType: raster
        strike_points(height),  # dfPoints
        DEVICE_RES,             # dfVertRes
        DEVICE_RES,             # dfHorizRes
        ascent,                 # dfAscent
        0,                      # dfInternalLeading: tmHeight stays the cell height
        0,                      # dfExternalLeading: rows of the grid abut
        0, 0, 0,                # italic, underline, strike-out
        WEIGHT_NORMAL,
        0,                      # dfCharSet: ANSI
        width,                  # dfPixWidth: non-zero marks a fixed-pitch font
        height,                 # dfPixHeight
        FF_MODERN,              # dfPitchAndFamily
        width,                  # dfAvgWidth
        width,                  # dfMaxWidth
        0,                      # dfFirstChar
        CODE_COUNT - 1,         # dfLastChar
        DEFAULT_CODE,           # dfDefaultChar, relative to dfFirstChar
        BREAK_CODE,             # dfBreakChar, relative to dfFirstChar
        width_bytes,
        0,                      # dfDevice: none
        face_offset,            # dfFace
        0,                      # dfBitsPointer: filled in by the loader
        bits_offset,            # dfBitsOffset
        0,                      # dfReserved
    )
    header += struct.pack("<IHHHI", DFF_FIXED | DFF_1COLOR, 0, 0, 0, 0)
    header += bytes(16)  # dfReserved1
    assert len(header) == FNT_HEADER_SIZE
    return header


def build_fnt(pictures, height, width, scale):
    """One FONT resource: header, glyph table (one entry per code plus a sentinel),
    bitmaps, face name."""
    bitmaps = [glyph_columns(p, height, width, scale) for p in pictures]
    table_size = (CODE_COUNT + 1) * 6
    bits_offset = FNT_HEADER_SIZE + table_size
    table = bytearray()
    offset = bits_offset
    for bitmap in bitmaps:
        table += struct.pack("<HI", width, offset)
        offset += len(bitmap)
    table += struct.pack("<HI", 0, offset)  # sentinel
    face_offset = offset
    face = FACE_NAME.encode("ascii") + b"\0"
    size = face_offset + len(face)
    byte_columns = CODE_COUNT * ((width + 7) // 8)
    width_bytes = (byte_columns + 1) & ~1
    header = fnt_header(height, width, scale, size, bits_offset, face_offset, width_bytes)
    fnt = header + table + b"".join(bitmaps) + face
    assert len(fnt) == size
    return bytes(fnt)


def fontdir_entry(font_id, fnt):
    # The header's first 113 bytes end with dfBitsPointer, which is zero in the file.
    return (struct.pack("<H", font_id) + fnt[:FONTDIR_HEADER_SIZE]
            + b"\0" + FACE_NAME.encode("ascii") + b"\0")


def dos_stub():
    """An MZ header whose little real-mode program says what the file is."""
    code = bytes([
        0x0E,              # push cs
        0x1F,              # pop ds
        0xBA, 0x0E, 0x00,  # mov dx, message
        0xB4, 0x09,        # mov ah, 9
        0xCD, 0x21,        # int 21h
        0xB8, 0x01, 0x4C,  # mov ax, 4C01h
        0xCD, 0x21,        # int 21h
    ]) + b"This is a Windows font file.\r\n$"
    header = bytearray(0x40)
    struct.pack_into("<2sHHHHHHHHHHHHH", header, 0,
                     b"MZ", NE_OFFSET % 512, 1, 0, 4, 0x10, 0xFFFF, 0, 0x100, 0, 0, 0, 0x40, 0)
    struct.pack_into("<I", header, 0x3C, NE_OFFSET)
    stub = bytes(header) + code
    assert len(stub) <= NE_OFFSET
    return stub.ljust(NE_OFFSET, b"\0")


def pascal(text):
    data = text.encode("ascii")
    assert len(data) < 256
    return bytes([len(data)]) + data


def align(data, unit=1 << ALIGN_SHIFT):
    return data + bytes(-len(data) % unit)


def build_fon(pictures):
    fnts = [build_fnt(pictures, h, w, s) for (h, w, s) in STRIKES]
    fontdir = struct.pack("<H", len(fnts)) + b"".join(
        fontdir_entry(FONT_ID_BASE + i, fnt) for i, fnt in enumerate(fnts))

    # Tables that follow the 64-byte NE header, offsets relative to it. The resource
    # table's size is fixed by the number of strikes, so every offset is known before
    # the resources are placed.
    ne_header_size = 0x40
    resource_table_size = (2 + (8 + 12) + (8 + 12 * len(fnts)) + 2
                           + len(pascal("FONTDIR")) + 1)
    resource_table_offset = ne_header_size
    resident_names = pascal(MODULE_NAME) + struct.pack("<H", 0) + b"\0"
    resident_offset = resource_table_offset + resource_table_size
    module_ref_offset = resident_offset + len(resident_names)
    imported_names = b"\0"
    imported_offset = module_ref_offset  # no module references
    entry_table = b"\0\0"
    entry_offset = imported_offset + len(imported_names)
    points = ",".join(str(strike_points(h)) for (h, _, _) in STRIKES)
    nonresident_names = (pascal("FONTRES 100,%d,%d : %s %s" % (DEVICE_RES, DEVICE_RES,
                                                                FACE_NAME, points))
                         + struct.pack("<H", 0) + b"\0")
    nonresident_file_offset = NE_OFFSET + entry_offset + len(entry_table)

    # Resource data, each piece on an alignment boundary.
    position = nonresident_file_offset + len(nonresident_names)
    position += -position % (1 << ALIGN_SHIFT)
    fontdir_position = position
    position += len(align(fontdir))
    font_positions = []
    for fnt in fnts:
        font_positions.append(position)
        position += len(align(fnt))

    def units(n):
        return (n + (1 << ALIGN_SHIFT) - 1) >> ALIGN_SHIFT

    fontdir_name_offset = resource_table_size - len(pascal("FONTDIR")) - 1
    resources = bytearray(struct.pack("<H", ALIGN_SHIFT))
    resources += struct.pack("<HHI", RT_FONTDIR, 1, 0)
    # Flags: moveable, preload; the FONTDIR is named "FONTDIR" (an offset, not 0x8000|id).
    resources += struct.pack("<HHHHHH", fontdir_position >> ALIGN_SHIFT, units(len(fontdir)),
                             0x0050, fontdir_name_offset, 0, 0)
    resources += struct.pack("<HHI", RT_FONT, len(fnts), 0)
    for i, fnt in enumerate(fnts):
        # Flags: moveable, shareable, discardable.
        resources += struct.pack("<HHHHHH", font_positions[i] >> ALIGN_SHIFT, units(len(fnt)),
                                 0x1030, 0x8000 | (FONT_ID_BASE + i), 0, 0)
    resources += struct.pack("<H", 0)
    resources += pascal("FONTDIR") + b"\0"
    assert len(resources) == resource_table_size

    ne = struct.pack(
        "<2sBBHHIHHHHIIHHHHHHHHIHHHBBHHHH",
        b"NE", 5, 10,
        entry_offset, len(entry_table),
        0,                        # CRC
        0x8300,                   # library module, Windows API
        0, 0, 0,                  # auto data segment, heap, stack
        0, 0,                     # CS:IP, SS:SP
        0,                        # segment count
        0,                        # module reference count
        len(nonresident_names),
        ne_header_size,           # segment table (empty)
        resource_table_offset,
        resident_offset,
        module_ref_offset,
        imported_offset,
        nonresident_file_offset,  # the one absolute offset
        0,                        # movable entry points
        ALIGN_SHIFT,
        0,                        # resource segments
        2,                        # target: Windows
        0, 0, 0, 0,
        0x030A,                   # expected Windows version 3.10
    )
    assert len(ne) == ne_header_size

    out = bytearray(dos_stub())
    out += ne + resources + resident_names + imported_names + entry_table + nonresident_names
    assert len(out) == nonresident_file_offset + len(nonresident_names)
    out += bytes(fontdir_position - len(out))
    out += align(fontdir)
    for i, fnt in enumerate(fnts):
        assert len(out) == font_positions[i]
        out += align(fnt)
    return bytes(out)


def main(argv):
    return run_generator(argv, __doc__, parse_glyph_source, build_fon)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
