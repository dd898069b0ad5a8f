#!/usr/bin/env python3
# Builds the program's icon file (loopcart.ico) from the readable picture source
# resources/loopcart_icon.txt: one image per size, 32-bit BMP entries with their AND
# masks for the small sizes and a PNG entry for 256 pixels, as Windows Vista and later read.
"""Usage: make_ico.py PICTURE_SOURCE OUTPUT_ICO"""

import struct
import sys

from generator import SourceError, run_generator
import zlib

SIZES = (16, 32, 48, 256)
PNG_FROM = 256  # sizes from here on are stored as PNG, smaller ones as BMP
TRANSPARENT = "."


def parse_picture_source(text):
    """Returns {size: rows}, each row a list of (red, green, blue, alpha) pixels."""
    palette = {TRANSPARENT: (0, 0, 0, 0)}
    grids = {}
    scaled = {}  # size: (from size, line number)
    size = None
    rows = []
    for number, raw in enumerate(text.splitlines(), 1):
        line = raw.strip()
        if size is not None and len(rows) < size:
            if not line or line.startswith(";"):
                raise SourceError("line %d: picture of %d has %d rows, not %d" % (number, size, len(rows), size))
            if len(line) != size:
                raise SourceError("line %d: a row of the %d picture is %d cells" % (number, size, size))
            unknown = set(line) - set(palette)
            if unknown:
                raise SourceError("line %d: no colour for %s" % (number, ", ".join(sorted(unknown))))
            rows.append([palette[cell] for cell in line])
            if len(rows) == size:
                grids[size] = rows
            continue
        if not line or line.startswith(";"):
            continue
        fields = line.split()
        if fields[0] == "colour":
            if len(fields) < 3 or len(fields[1]) != 1 or fields[1] == TRANSPARENT or len(fields[2]) != 6:
                raise SourceError("line %d: expected 'colour L RRGGBB what'" % number)
            try:
                value = int(fields[2], 16)
            except ValueError:
                raise SourceError("line %d: %s is not RRGGBB" % (number, fields[2]))
            palette[fields[1]] = (value >> 16, (value >> 8) & 0xFF, value & 0xFF, 255)
            continue
        if fields[0] != "icon" or len(fields) not in (2, 4) or (len(fields) == 4 and fields[2] != "from"):
            raise SourceError("line %d: expected 'icon N' or 'icon N from S'" % number)
        try:
            new_size = int(fields[1])
            source_size = int(fields[3]) if len(fields) == 4 else None
        except ValueError:
            raise SourceError("line %d: a size is a number" % number)
        if new_size not in SIZES:
            raise SourceError("line %d: sizes are %s" % (number, ", ".join(map(str, SIZES))))
        if new_size in grids or new_size in scaled:
            raise SourceError("line %d: size %d drawn twice" % (number, new_size))
        if source_size is None:
            size, rows = new_size, []
        else:
            scaled[new_size] = (source_size, number)
            size = None
    if size is not None and len(rows) < size:
        raise SourceError("the picture of %d is incomplete at the end" % size)
    for new_size, (source_size, number) in scaled.items():
        if source_size not in grids or new_size % source_size:
            raise SourceError("line %d: %d is no whole multiple of a drawn picture" % (number, new_size))
        grids[new_size] = scale_up(grids[source_size], new_size // source_size)
    missing = [s for s in SIZES if s not in grids]
    if missing:
        raise SourceError("no picture of size " + ", ".join(map(str, missing)))
    return grids


def scale_up(rows, factor):
    return [[pixel for pixel in row for _ in range(factor)] for row in rows for _ in range(factor)]


def bmp_entry(rows):
    """A BITMAPINFOHEADER, the colours bottom-up as BGRA, then the AND mask (1 = transparent)."""
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    colours = bytearray()
    mask = bytearray()
    mask_stride = (size + 31) // 32 * 4
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, (red, green, blue, alpha) in enumerate(row):
            colours += bytes((blue, green, red, alpha))
            if alpha == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + colours + mask


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png_entry(rows):
    size = len(rows)
    raw = bytearray()
    for row in rows:
        raw.append(0)  # filter: none
        for pixel in row:
            raw += bytes(pixel)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + png_chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + png_chunk(b"IEND", b""))


def build_ico(grids):
    images = [png_entry(grids[s]) if s >= PNG_FROM else bmp_entry(grids[s]) for s in SIZES]
    out = bytearray(struct.pack("<HHH", 0, 1, len(SIZES)))
    offset = 6 + 16 * len(SIZES)
    for size, image in zip(SIZES, images):
        side = size % 256  # 0 stands for 256
        out += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    for image in images:
        out += image
    return bytes(out)


def main(argv):
    return run_generator(argv, __doc__, parse_picture_source, build_ico)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
