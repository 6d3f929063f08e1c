#!/usr/bin/env python3
# Writes the glyph button fixtures: a 16 x 16 right arrow in black and, for the disabled
# look, in grey, both on the light grey of a button face (24-bit BMP, bottom-up rows).
import struct

FACE = (0xF0, 0xF0, 0xF0)


def arrow(x, y):
    shaft = 2 <= x < 8 and 6 <= y <= 9
    head = 8 <= x <= 13 and 2 + (x - 8) <= y <= 13 - (x - 8)
    return shaft or head


def write(name, ink):
    width = height = 16
    stride = (width * 3 + 3) & ~3
    rows = b""
    for y in reversed(range(height)):
        row = b""
        for x in range(width):
            r, g, b = ink if arrow(x, y) else FACE
            row += bytes((b, g, r))
        rows += row + b"\0" * (stride - len(row))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    offset = 14 + len(header)
    with open(name, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset) + header + rows)


write("arrow.bmp", (0, 0, 0))
write("arrow-disabled.bmp", (0x80, 0x80, 0x80))
