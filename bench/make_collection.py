#!/usr/bin/env python3
"""A folder of COUNT cartridge images for the collection benchmarks, from
full.mdr, crowded.mdr and any further images given, in turn, each a little
different: one byte changed somewhere (some land in data, spoiling a
checksum), every seventh write-protected.
    make_collection.py SAMPLES FOLDER COUNT [IMAGE...]"""
import sys

samples, folder, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
bases = [open(f"{samples}/{name}.mdr", "rb").read() for name in ("full", "crowded")]
bases += [open(path, "rb").read() for path in sys.argv[4:]]
for i in range(count):
    image = bytearray(bases[i % len(bases)])
    image[(i * 7919) % (len(image) - 1)] ^= 1 + i % 255
    image[-1] = 1 if i % 7 == 0 else 0
    with open(f"{folder}/c{i:04}.mdr", "wb") as f:
        f.write(image)
