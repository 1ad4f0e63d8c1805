#!/usr/bin/env python3
"""Builds result files of the two older layouts (version words 1 and 0) from their record tables.

Usage: make_old_rst.py <folder>   writes <folder>/v1.rst and <folder>/v0.rst

Both share the version word at 0, the 164-byte settings block at 2, the 13 counts at 256 and the
first record at 384; beats are 64-byte records, events 24-byte records with an origin at 18,
minutes 128-byte records. Version 0 ends with 26 TIB-hour records of 48 bytes.
"""
import struct
import sys
from pathlib import Path


def settings():
    block = bytearray(164)
    struct.pack_into("<iii", block, 0, 0x0103, 1, 2)      # Channel1 (low byte 3), Channel2, QTFormula
    struct.pack_into("<i", block, 52, -150)                # ST down, hundredths
    struct.pack_into("<i", block, 56, 210)                 # ST up
    struct.pack_into("<i", block, 120, 5000)               # range begin: not read by the older versions
    struct.pack_into("<i", block, 152, 20)                 # brady beats: not read by the older versions
    return bytes(block)


def beat(r, template_field):
    record = bytearray(64)
    struct.pack_into("<iiiii", record, 0, r, 300, 15, template_field, 2)   # R, RR, prematurity, template, class
    struct.pack_into("<8h", record, 20, *range(1, 9))                     # ST levels of leads 0..7
    struct.pack_into("<4h", record, 36, 9, 10, 11, 12)                    # ST levels of leads 8..11
    struct.pack_into("<iii", record, 44, 400, 420, 30)                    # QT, QTc, QTd
    record[56:64] = b"\xEE" * 8                                           # not read
    return bytes(record)


def event(kind, begin, end, extra, channel, origin):
    return struct.pack("<iiiihhi", kind, begin, end, extra, channel, origin, 0)


def minute(index, position):
    record = bytearray(128)
    struct.pack_into("<iiiiii", record, 0, index, position, 95, 55, 72, 71)  # index, pos, max, min, mean, beats
    struct.pack_into("<12h", record, 24, *[-k for k in range(12)])          # ST levels, not widened
    record[48:72] = b"\xEE" * 24                                              # not read
    struct.pack_into("<9i", record, 72, 450, 350, 400, 470, 380, 420, 40, 10, 25)
    record[108:128] = b"\xEE" * 20                                            # not read
    return bytes(record)


def header(version, counts):
    data = bytearray(384)
    struct.pack_into("<h", data, 0, version)
    data[2:166] = settings()
    struct.pack_into("<13i", data, 256, *counts)
    return data


def version1():
    counts = [2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 5, 7]   # the TIB and hour counts have no blocks here
    data = header(1, counts)
    data += beat(500, 3) + beat(800, 8)                # algorithm classes 3 and 8
    data += event(10, 500, 500, 1, 2, 0) + event(10, 800, 800, 0, 2, 1)
    data += minute(0, 500)
    return bytes(data)


def version0():
    counts = [1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0]
    data = header(0, counts)
    data += beat(500, 2)                               # the template type itself
    data += event(10, 500, 500, 1, 2, 1)               # origin 1 still goes to the analysed events
    data += minute(0, 500)
    for hour in range(26):
        data += struct.pack("<12i", *[hour * 100 + lead for lead in range(12)])
    return bytes(data)


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "v1.rst").write_bytes(version1())
    (folder / "v0.rst").write_bytes(version0())


if __name__ == "__main__":
    main()
