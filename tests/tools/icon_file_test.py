#!/usr/bin/env python3
# The icon file as the build made it: a standard .ico of 16, 32, 48 and 256 pixels whose
# entries decode (BMP with its AND mask, PNG) to the cells of the picture source, read
# here on its own; and the refusals of tools/make_ico.py for a faulty source.
"""Usage: icon_file_test.py PICTURE_SOURCE ICO_FILE"""

import os
import struct
import sys
import unittest
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import make_ico  # noqa: E402

SOURCE = ICO = None
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def source_pictures(text):
    """{size: rows of (r, g, b, a)} for every drawn grid, and {size: (from, factor)}."""
    colours = {".": (0, 0, 0, 0)}
    grids, scaled = {}, {}
    lines = [line.strip() for line in text.splitlines()]
    i = 0
    while i < len(lines):
        fields = lines[i].split()
        if fields[:1] == ["colour"]:
            value = int(fields[2], 16)
            colours[fields[1]] = (value >> 16, (value >> 8) & 0xFF, value & 0xFF, 255)
        elif fields[:1] == ["icon"] and len(fields) == 4:
            scaled[int(fields[1])] = (int(fields[3]), int(fields[1]) // int(fields[3]))
        elif fields[:1] == ["icon"]:
            size = int(fields[1])
            grids[size] = [[colours[c] for c in row] for row in lines[i + 1:i + 1 + size]]
            i += size
        i += 1
    return grids, scaled


def decode_png(data):
    assert data.startswith(PNG_SIGNATURE)
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        crc, = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        assert crc == zlib.crc32(kind + body), "bad CRC in %r" % kind
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour_type, _, _, interlace = header
    assert (depth, colour_type, interlace) == (8, 6, 0), "expected 8-bit RGBA, not interlaced"
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - 4] if x >= 4 else 0
            b = previous[x]
            c = previous[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + a) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + b) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
            else:
                assert kind == 0, "unknown filter %d" % kind
        rows.append([tuple(line[x:x + 4]) for x in range(0, stride, 4)])
        previous = line
    return width, height, rows


def decode_bmp(data):
    (header_size, width, height, planes, bits, compression) = struct.unpack("<IiiHHI", data[:20])
    assert header_size == 40 and planes == 1 and bits == 32 and compression == 0
    assert height == 2 * width, "an icon's height counts the colours and the mask"
    size = width
    colours = data[40:40 + size * size * 4]
    mask_stride = (size + 31) // 32 * 4
    mask = data[40 + size * size * 4:]
    assert len(mask) == mask_stride * size, "the AND mask is %d bytes, not %d" % (len(mask), mask_stride * size)
    rows = []
    for y in range(size - 1, -1, -1):  # bottom-up
        row = []
        for x in range(size):
            blue, green, red, alpha = colours[(y * size + x) * 4:(y * size + x) * 4 + 4]
            masked = mask[y * mask_stride + x // 8] & (0x80 >> (x % 8))
            assert bool(masked) == (alpha == 0), "mask and alpha disagree at %d,%d" % (x, size - 1 - y)
            row.append((red, green, blue, alpha) if alpha else (0, 0, 0, 0))
        rows.append(row)
    return size, size, rows


def ico_entries(data):
    reserved, kind, count = struct.unpack("<HHH", data[:6])
    assert (reserved, kind) == (0, 1), "not an icon file"
    entries = []
    for i in range(count):
        w, h, colours, reserved, planes, bits, length, offset = struct.unpack(
            "<BBBBHHII", data[6 + 16 * i:22 + 16 * i])
        assert offset + length <= len(data), "entry %d runs past the end" % i
        entries.append(((w or 256), (h or 256), bits, data[offset:offset + length]))
    return entries


def opaque_only(rows):
    return [[p if p[3] else (0, 0, 0, 0) for p in row] for row in rows]


class IconFile(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(ICO, "rb") as f:
            cls.entries = ico_entries(f.read())
        with open(SOURCE, encoding="ascii") as f:
            cls.grids, cls.scaled = source_pictures(f.read())

    def test_four_entries_of_the_windows_sizes_each_decoding_to_its_size(self):
        self.assertEqual([(w, h, bits) for w, h, bits, _ in self.entries],
                         [(16, 16, 32), (32, 32, 32), (48, 48, 32), (256, 256, 32)])
        for w, h, _, image in self.entries:
            with self.subTest(size=w):
                width, height, _ = decode_png(image) if image.startswith(PNG_SIGNATURE) else decode_bmp(image)
                self.assertEqual((width, height), (w, h))
                # Windows XP and older read only BMP entries: every size below 256 is one.
                self.assertEqual(image.startswith(PNG_SIGNATURE), w == 256)

    def test_every_size_shows_the_cells_of_the_picture_source(self):
        expected = dict(self.grids)
        for size, (source, factor) in self.scaled.items():
            expected[size] = [[p for p in row for _ in range(factor)]
                              for row in self.grids[source] for _ in range(factor)]
        self.assertEqual(sorted(expected), [16, 32, 48, 256])
        for w, _, _, image in self.entries:
            with self.subTest(size=w):
                _, _, rows = decode_png(image) if image.startswith(PNG_SIGNATURE) else decode_bmp(image)
                self.assertEqual(opaque_only(rows), expected[w])

    def test_the_cartridge_stands_on_a_transparent_ground(self):
        # Corners clear, so the title bar's colour shows round the cartridge's rounded corners.
        for w, _, _, image in self.entries:
            _, _, rows = decode_png(image) if image.startswith(PNG_SIGNATURE) else decode_bmp(image)
            with self.subTest(size=w):
                self.assertEqual([rows[0][0][3], rows[0][-1][3], rows[-1][0][3], rows[-1][-1][3]], [0, 0, 0, 0])
                self.assertEqual(rows[w // 2][w // 2][3], 255)


ROW16 = "." * 16
GOOD_START = "colour K 000000 ink\n"


def grid(size, row=None):
    return "icon %d\n" % size + ((row or "K" * size) + "\n") * size


FAULTY_SOURCES = (
    ("a short row", GOOD_START + "icon 16\n" + ROW16 + "\n" + "." * 15 + "\n"),
    ("a cell with no colour", GOOD_START + grid(16, "X" * 16)),
    ("a picture cut short by a blank line", GOOD_START + "icon 16\n" + ROW16 + "\n\n"),
    ("a size Windows does not use", GOOD_START + grid(24, "." * 24)),
    ("a size drawn twice", GOOD_START + grid(16) + grid(16)),
    ("256 from a size not drawn", GOOD_START + grid(16) + grid(32) + grid(48) + "icon 256 from 64\n"),
    ("a missing size", GOOD_START + grid(16) + grid(32) + "icon 256 from 32\n"),
    ("a colour that is not RRGGBB", "colour K 00zz00 ink\n" + grid(16)),
    ("'.' given a colour", "colour . 000000 ink\n"),
)


class FaultySource(unittest.TestCase):
    def test_each_fault_is_refused(self):
        for name, text in FAULTY_SOURCES:
            with self.subTest(name):
                with self.assertRaises(make_ico.SourceError):
                    make_ico.parse_picture_source(text)

    def test_a_complete_source_is_taken(self):
        grids = make_ico.parse_picture_source(GOOD_START + grid(16) + grid(32) + grid(48) + "icon 256 from 32\n")
        self.assertEqual(sorted(grids), [16, 32, 48, 256])


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.stderr.write(__doc__ + "\n")
        sys.exit(2)
    SOURCE, ICO = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
