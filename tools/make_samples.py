#!/usr/bin/env python3
# Builds the sample MDR cartridges of samples/ from the descriptions in this
# script: the files each cartridge holds, where they lie, and what is spoilt.
# Usage: python3 tools/make_samples.py samples/   (same bytes on every run)
import os
import re
import sys

SECTOR_SIZE = 543
DATA_SIZE = 512
MAX_SECTORS = 254

HEADER_FLAG, SECTOR_NUMBER, CARTRIDGE_NAME, HEADER_CHECKSUM = 0, 1, 4, 14
RECORD_FLAG, RECORD_NUMBER, RECORD_LENGTH, FILE_NAME, RECORD_CHECKSUM = 15, 16, 17, 19, 29
DATA, DATA_CHECKSUM = 30, 542

RECORD_FLAG_EOF = 2
RECORD_FLAG_FILE = 4

# ---------------------------------------------------------------------------
# Spectrum BASIC, tokenised as the Spectrum's editor stores it.

def read_keywords():
    """The keyword table the program is built with: {code, "text"} a line, the text spaced as
    LIST spells it; the word alone is what the editor's keyword is typed as."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "text", "spectrum_keywords.inc")
    keywords = []
    with open(path, encoding="ascii") as table:
        for line in table:
            entry = re.fullmatch(r'\{0x([0-9A-F]{2}), "([^"]*)"\},', line.strip())
            if entry:
                keywords.append((entry.group(2).strip(" "), int(entry.group(1), 16)))
    assert [code for _, code in keywords] == list(range(0xA5, 0x100)), "keyword table out of order"
    return keywords


KEYWORDS = read_keywords()
REM_TOKEN = dict(KEYWORDS)["REM"]
# Longest first, so that "INKEY$" wins over "IN" and "<=" over "<".
KEYWORDS_BY_LENGTH = sorted(KEYWORDS, key=lambda kc: -len(kc[0]))


def spectrum_integer(value):
    """The 5-byte small-integer form that follows every number in a line."""
    assert -65535 <= value <= 65535, value
    sign = 0xFF if value < 0 else 0x00
    v = value & 0xFFFF if value < 0 else value
    return bytes([0, sign, v & 0xFF, v >> 8, 0])


def keyword_at(text, i):
    for word, code in KEYWORDS_BY_LENGTH:
        if not text.startswith(word, i):
            continue
        # Keywords are typed in capitals and stand apart from names: "TO" in
        # "TOTAL" or "OR" in "FOR" is not a keyword.
        if word[0].isalpha() and i > 0 and text[i - 1].isalnum():
            continue
        end = i + len(word)
        if word[-1].isalpha() and end < len(text) and text[end].isalnum():
            continue
        return word, code
    return None


def tokenise_line(text):
    out = bytearray()
    i = 0
    while i < len(text):
        c = text[i]
        if c == '"':
            end = text.index('"', i + 1)
            out += text[i:end + 1].encode("ascii")
            i = end + 1
        elif c == " ":
            # The editor stores no spaces around keywords; the listing adds them back.
            i += 1
        elif keyword_at(text, i):
            word, code = keyword_at(text, i)
            out.append(code)
            i += len(word)
            if code == REM_TOKEN:
                out += text[i:].lstrip(" ").encode("ascii")
                break
        elif c.isdigit() and not (i > 0 and text[i - 1].isalpha()):
            end = i
            while end < len(text) and text[end].isdigit():
                end += 1
            out += text[i:end].encode("ascii") + b"\x0e" + spectrum_integer(int(text[i:end]))
            i = end
        else:
            out += c.encode("ascii")
            i += 1
    return bytes(out) + b"\x0d"


def tokenise_program(listing):
    """Lines "10 PRINT ..." become: line number (big-endian), length (little-endian), tokens, ENTER."""
    program = bytearray()
    for line in listing.strip("\n").split("\n"):
        number, _, text = line.strip().partition(" ")
        body = tokenise_line(text)
        program += int(number).to_bytes(2, "big") + len(body).to_bytes(2, "little") + body
    return bytes(program)


# ---------------------------------------------------------------------------
# What SAVE *"m" writes: a 9-byte FileHeader, then the contents.

TYPE_PROGRAM, TYPE_NUMBER_ARRAY, TYPE_CHARACTER_ARRAY, TYPE_CODE = 0, 1, 2, 3
# PROG with Interface 1's channel data in place, as the real cartridges show it.
PROG_WITH_INTERFACE_1 = 23813
NO_AUTOSTART = 0x8000
UNUSED = 0xFFFF


def file_header(file_type, length, start, program_length, autostart):
    fields = [length, start, program_length, autostart]
    return bytes([file_type]) + b"".join(f.to_bytes(2, "little") for f in fields)


def program_file(listing, autostart=NO_AUTOSTART, variables=b""):
    # A Spectrum saves the program and its variables but not the 0x80 that ends them.
    program = tokenise_program(listing)
    contents = program + variables
    return file_header(TYPE_PROGRAM, len(contents), PROG_WITH_INTERFACE_1, len(program), autostart) + contents


def number_variable(letter, value):
    return bytes([0x60 | (ord(letter) & 0x1F)]) + spectrum_integer(value)


def number_array_file(letter, values):
    """DIM x(n): the saved part starts at the dimension count; the name rides in start_address's high byte."""
    body = bytes([1]) + len(values).to_bytes(2, "little") + b"".join(spectrum_integer(v) for v in values)
    name = 0x80 | (ord(letter) & 0x1F)
    return file_header(TYPE_NUMBER_ARRAY, len(body), name << 8, UNUSED, UNUSED) + body


def character_array_file(letter, rows, width):
    body = bytes([2]) + len(rows).to_bytes(2, "little") + width.to_bytes(2, "little")
    body += b"".join(r.ljust(width).encode("ascii") for r in rows)
    name = 0xC0 | (ord(letter) & 0x1F)
    return file_header(TYPE_CHARACTER_ARRAY, len(body), name << 8, UNUSED, UNUSED) + body


def code_file(address, payload):
    return file_header(TYPE_CODE, len(payload), address, UNUSED, UNUSED) + payload


def stream_text(lines):
    """What PRINT # leaves: text lines ending in ENTER, no FileHeader."""
    return b"".join(line.encode("ascii") + b"\x0d" for line in lines)


def pattern_bytes(length, seed):
    """Filler for CODE blocks: the same bytes on every run, different for each seed,
    so that a record put in the wrong place or order shows in its data."""
    x = seed * 2654435761 & 0xFFFFFFFF
    out = bytearray()
    for _ in range(length):
        x = (x * 1103515245 + 12345) & 0xFFFFFFFF
        out.append(x >> 16 & 0xFF)
    return bytes(out)


def screen_picture():
    """A 6912-byte screen: diagonal stripes over rainbow bands, 8x8 cells alternating brightness."""
    pixels = bytearray(6144)
    for y in range(192):
        for column in range(32):
            byte = 0
            for bit in range(8):
                x = column * 8 + bit
                if (x + y) % 16 < 4 or (x - y) % 32 == 0:
                    byte |= 0x80 >> bit
            # The Spectrum interleaves pixel rows: thirds, then character rows, then lines.
            address = (y & 0xC0) << 5 | (y & 0x07) << 8 | (y & 0x38) << 2 | column
            pixels[address] = byte
    attributes = bytearray()
    for row in range(24):
        for column in range(32):
            paper = row // 3
            ink = 7 - paper
            bright = 0x40 if (row + column) % 2 else 0
            attributes.append(bright | paper << 3 | ink)
    return bytes(pixels + attributes)


# ---------------------------------------------------------------------------
# Programs and data of the samples.

DEMO_LISTING = """
10 REM Loopcart demo
20 BORDER 1: PAPER 1: INK 7: CLS
30 LOAD *"m";1;"screen"SCREEN$
40 PAUSE 150: CLS
50 DIM s(10): RESTORE 1000
60 FOR n=1 TO 10: READ s(n): NEXT n
70 PRINT AT 1,6;"HELLO FROM LOOPCART"
80 FOR n=1 TO 10
90 PRINT AT n+3,4;"Score ";n;TAB 16;s(n)
100 NEXT n
110 OPEN #4;"m";1;"log": PRINT #4;"Shown ";s(1): CLOSE #4
120 PRINT AT 20,4;"Press a key"
130 PAUSE 0: GO TO 20
1000 DATA 120,85,240,99,180
1010 DATA 310,45,200,150,75
2000 REM This program lives on a
2010 REM Microdrive cartridge, next
2020 REM to the screen it shows,
2030 REM the scores it reads and a
2040 REM stream it writes with PRINT #.
2050 REM It spans two records.
"""

BARS_LISTING = """
10 REM bars
20 FOR i=0 TO 7
30 INK i: PLOT i*32+8,20: DRAW 0,120
40 NEXT i
50 INK c
"""

LOADER_LISTING = """
10 REM loader
20 CLEAR 32767
30 LOAD *"m";1;"bank1"CODE
40 LOAD *"m";1;"bank2"CODE
50 LOAD *"m";1;"bank3"CODE
60 LOAD *"m";1;"picture"SCREEN$
70 RANDOMIZE USR 32768
"""

SCORES = [120, 85, 240, 99, 180, 310, 45, 200, 150, 75]
NAMES = ["ALICE", "BOB", "CAROL", "DAVE"]

LOG_LINES = ["Run %d: score %d, best %d" % (k + 1, (k * 37 + 11) % 300, 300 - k) for k in range(32)]
NOTES_LINES = ["Note %d: sector map checked" % (k + 1) for k in range(12)]
# 44 records: as many as the other files of full.mdr leave free.
JOURNAL_LINES = ["Day %03d: the loop turned %d times and nothing broke" % (k + 1, k * 7 + 3) for k in range(418)]
OLD_LINES = ["An erased stream leaves its name behind %d" % k for k in range(14)]

# ---------------------------------------------------------------------------
# The samples. A cartridge is formatted first (every sector free, sector
# numbers descending around the loop), then each file is saved in turn, then
# the faults are applied.
#
# Saved(name, contents, at, step, kind): records go to sector `at`, then every
# `step` sectors on, moving to the next free sector when one is taken, as an
# Interface 1 writes while the loop turns. `sectors` instead lists the sectors
# of records 0, 1, 2, ... by hand.


class Saved:
    def __init__(self, name, contents, at=None, step=2, stream=False, sectors=None):
        self.name, self.contents, self.at, self.step = name, contents, at, step
        self.stream, self.sectors = stream, sectors


SAMPLES = [
    {
        "file": "healthy.mdr",
        "cartridge": "DEMO",
        "sectors": 80,
        "highest_at": 0,  # the sector carrying number 80
        "files": [
            Saved("demo", program_file(DEMO_LISTING, autostart=10), at=4),
            Saved("screen", code_file(16384, screen_picture()), at=10),
            Saved("scores", number_array_file("s", SCORES), at=40),
            Saved("names", character_array_file("n", NAMES, 8), at=42),
            Saved("log", stream_text(LOG_LINES), at=50, stream=True),
            Saved("bars", program_file(BARS_LISTING, variables=number_variable("c", 7)), at=60),
        ],
        # ERASE frees a file's sectors but leaves its name and data behind,
        # so their data checksums no longer match; they are free all the same.
        "erased": [Saved("old", stream_text(OLD_LINES), at=70, stream=True)],
        "faults": [],
        "write_protect": 0,
    },
    {
        "file": "damaged.mdr",
        "cartridge": "DAMAGED",
        "sectors": 60,
        "highest_at": 3,
        "files": [
            Saved("intact", code_file(32768, pattern_bytes(700, 1)), at=5),
            Saved("gap", code_file(40000, pattern_bytes(1200, 2)), at=9),
            Saved("badsum", code_file(40000, pattern_bytes(800, 3)), at=16),
            Saved("backwards", program_file(DEMO_LISTING, autostart=10), sectors=[24, 22]),
            Saved("noflag", code_file(50000, pattern_bytes(900, 4)), at=27),
            Saved("sum255", code_file(50000, pattern_bytes(600, 5)), at=32),
            Saved("toolong", code_file(60000, pattern_bytes(700, 6)), at=37),
            Saved("notes", stream_text(NOTES_LINES), at=44, stream=True),
        ],
        "erased": [],
        "faults": [
            ("format_leftover",),
            ("drop_record", "gap", 1),
            ("spoil_data", "badsum", 0),
            ("clear_header_flag", "noflag", 1),
            ("data_checksum_255", "sum255", 1),
            ("record_length", "toolong", 1, 600),
            ("spoil_header", 52),
        ],
        "write_protect": 0,
    },
    {
        "file": "full.mdr",
        "cartridge": "FULL",
        "sectors": 254,
        "highest_at": 100,
        "files": [
            Saved("loader", program_file(LOADER_LISTING, autostart=10), at=0),
            Saved("bank1", code_file(32768, pattern_bytes(32768, 11)), at=2),
            Saved("bank2", code_file(32768, pattern_bytes(32768, 12)), at=3),
            Saved("picture", code_file(16384, screen_picture()), at=132),
            Saved("bank3", code_file(32768, pattern_bytes(32768, 13)), at=133),
            Saved("journal", stream_text(JOURNAL_LINES), at=160, stream=True),
        ],
        "erased": [],
        "faults": [],
        "write_protect": 0,
    },
    {
        "file": "crowded.mdr",
        "cartridge": "CROWDED",
        "sectors": 254,
        "highest_at": 0,
        # Every sector its own one-record file: every third a stream, the rest CODE.
        "files": [
            Saved("s%03d" % k, stream_text(["Stream %d" % k]), at=k, step=1, stream=True) if k % 3 == 2 else
            Saved("c%03d" % k, code_file(30000 + k, pattern_bytes(20 + k, 100 + k)), at=k, step=1)
            for k in range(254)
        ],
        "erased": [],
        "faults": [],
        "write_protect": 0,
    },
    {
        "file": "protected.mdr",
        "cartridge": "LOCKED",
        "sectors": 24,
        "highest_at": 0,
        # Some drives leave other bits of the header flag set; only bit 0 counts.
        "header_flag": 0x23,
        "files": [
            Saved("bars", program_file(BARS_LISTING, variables=number_variable("c", 7)), at=6),
            Saved("scores", number_array_file("s", SCORES), at=12),
        ],
        "erased": [],
        "faults": [],
        "write_protect": 1,
    },
    {
        "file": "empty.mdr",
        "cartridge": "",
        "sectors": 0,
        "highest_at": 0,
        "files": [],
        "erased": [],
        "faults": [],
        "write_protect": 0,
    },
]

# ---------------------------------------------------------------------------
# Cartridge building.


def sum_mod_255(data):
    return sum(data) % 255


def seal_header(sector):
    sector[HEADER_CHECKSUM] = sum_mod_255(sector[0:HEADER_CHECKSUM])


def seal_record(sector):
    sector[RECORD_CHECKSUM] = sum_mod_255(sector[RECORD_FLAG:RECORD_CHECKSUM])


def seal_data(sector):
    sector[DATA_CHECKSUM] = sum_mod_255(sector[DATA:DATA_CHECKSUM])


def spectrum_name(text):
    assert len(text) <= 10, text
    return text.ljust(10).encode("ascii")


def format_cartridge(sample):
    n = sample["sectors"]
    sectors = []
    for i in range(n):
        s = bytearray(SECTOR_SIZE)
        s[HEADER_FLAG] = sample.get("header_flag", 1)
        s[SECTOR_NUMBER] = n - (i - sample["highest_at"]) % n
        s[CARTRIDGE_NAME:CARTRIDGE_NAME + 10] = spectrum_name(sample["cartridge"])
        seal_header(s)
        seal_record(s)
        seal_data(s)
        sectors.append(s)
    return sectors


def is_free(sector):
    return sector[RECORD_FLAG] == 0 and sector[RECORD_LENGTH] == 0 and sector[RECORD_LENGTH + 1] == 0


def place_records(sectors, saved, count, used):
    if saved.sectors:
        assert len(saved.sectors) == count, saved.name
        return saved.sectors
    n = len(sectors)
    places = []
    i = saved.at
    for _ in range(count):
        while i % n in used or i % n in places:
            i += 1
        places.append(i % n)
        i += saved.step
    return places


def record_chunks(contents):
    chunks = [contents[k:k + DATA_SIZE] for k in range(0, len(contents), DATA_SIZE)]
    return chunks or [b""]


def write_record(sector, name, flag, number, chunk):
    sector[RECORD_FLAG] = flag
    sector[RECORD_NUMBER] = number
    sector[RECORD_LENGTH:RECORD_LENGTH + 2] = len(chunk).to_bytes(2, "little")
    sector[FILE_NAME:FILE_NAME + 10] = spectrum_name(name)
    sector[DATA:DATA + DATA_SIZE] = chunk.ljust(DATA_SIZE, b"\0")
    seal_record(sector)
    seal_data(sector)


def save_file(sectors, saved, used):
    """Returns the sectors of records 0, 1, 2, ..."""
    chunks = record_chunks(saved.contents)
    places = place_records(sectors, saved, len(chunks), used)
    kind = 0 if saved.stream else RECORD_FLAG_FILE
    for number, (place, chunk) in enumerate(zip(places, chunks)):
        assert place not in used, (saved.name, place)
        last = number == len(chunks) - 1
        write_record(sectors[place], saved.name, kind | (RECORD_FLAG_EOF if last else 0), number, chunk)
        used.add(place)
    return places


def erase_file(sectors, places):
    for place in places:
        s = sectors[place]
        s[RECORD_FLAG] = 0
        s[RECORD_LENGTH:RECORD_LENGTH + 2] = b"\0\0"
        seal_record(s)
        # As on the real cartridges: the name and data stay behind and the
        # data checksum byte is left 0, which no longer matches the data.
        s[DATA_CHECKSUM] = 0


# Faults. Each spoils one thing and leaves every other checksum right.

def fault_format_leftover(sectors, records):
    """What a FORMAT leaves on the sector carrying the highest number: an empty
    end-of-file stream record with an all-zero name, data of 0xFC whose
    checksum byte is 0xFC too, so the data checksum is wrong."""
    top = max(range(len(sectors)), key=lambda i: sectors[i][SECTOR_NUMBER])
    s = sectors[top]
    s[RECORD_FLAG] = RECORD_FLAG_EOF
    s[RECORD_NUMBER] = 0
    s[RECORD_LENGTH:RECORD_LENGTH + 2] = b"\0\0"
    s[FILE_NAME:FILE_NAME + 10] = bytes(10)
    seal_record(s)
    s[DATA:DATA_CHECKSUM + 1] = b"\xfc" * (DATA_SIZE + 1)


def fault_drop_record(sectors, records, name, number):
    """The record is gone: its sector is free again, as if never written."""
    s = sectors[records[name][number]]
    s[RECORD_FLAG:DATA_CHECKSUM + 1] = bytes(DATA_CHECKSUM + 1 - RECORD_FLAG)
    seal_record(s)
    seal_data(s)


def fault_spoil_data(sectors, records, name, number):
    s = sectors[records[name][number]]
    s[DATA + 100] ^= 0x10


def fault_clear_header_flag(sectors, records, name, number):
    s = sectors[records[name][number]]
    s[HEADER_FLAG] &= 0xFE
    seal_header(s)


def fault_data_checksum_255(sectors, records, name, number):
    """255 never matches; the unused tail is tuned so the true sum is 0 mod
    255, the value a checker that confused 255 with 0 would accept."""
    s = sectors[records[name][number]]
    s[DATA_CHECKSUM - 1] = (255 - sum(s[DATA:DATA_CHECKSUM - 1]) % 255) % 255
    assert sum_mod_255(s[DATA:DATA_CHECKSUM]) == 0
    s[DATA_CHECKSUM] = 255


def fault_record_length(sectors, records, name, number, length):
    s = sectors[records[name][number]]
    s[RECORD_LENGTH:RECORD_LENGTH + 2] = length.to_bytes(2, "little")
    seal_record(s)


def fault_spoil_header(sectors, records, index):
    """A free sector whose header checksum is one off."""
    s = sectors[index]
    s[HEADER_CHECKSUM] = (s[HEADER_CHECKSUM] + 1) % 255


FAULTS = {
    "format_leftover": fault_format_leftover,
    "drop_record": fault_drop_record,
    "spoil_data": fault_spoil_data,
    "clear_header_flag": fault_clear_header_flag,
    "data_checksum_255": fault_data_checksum_255,
    "record_length": fault_record_length,
    "spoil_header": fault_spoil_header,
}


def build(sample):
    assert 0 <= sample["sectors"] <= MAX_SECTORS
    sectors = format_cartridge(sample)
    used = set()
    records = {}
    for saved in sample["erased"]:
        erase_file(sectors, save_file(sectors, saved, used))
    used.clear()
    for saved in sample["files"]:
        assert saved.name not in records, saved.name
        records[saved.name] = save_file(sectors, saved, used)
    for name, *arguments in sample["faults"]:
        FAULTS[name](sectors, records, *arguments)
    return b"".join(sectors) + bytes([sample["write_protect"]])


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_samples.py OUTPUT_DIRECTORY")
    directory = sys.argv[1]
    os.makedirs(directory, exist_ok=True)
    for sample in SAMPLES:
        with open(os.path.join(directory, sample["file"]), "wb") as f:
            f.write(build(sample))


if __name__ == "__main__":
    main()
