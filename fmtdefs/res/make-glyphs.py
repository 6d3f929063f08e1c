#!/usr/bin/env python3
# Writes the glyph bitmaps of the definitions dialogs, 16 x 16 on the light grey of a button
# face, in black and (for the disabled look) in grey: the right arrow of "add to group", the
# down arrow of "copy the special character" and the wastebasket of "remove from group"
# (24-bit BMP, bottom-up rows).
import struct

FACE = (0xF0, 0xF0, 0xF0)


def right_arrow(x, y):
    return (2 <= x < 8 and 6 <= y <= 9) or (8 <= x <= 13 and 2 + (x - 8) <= y <= 13 - (x - 8))


def down_arrow(x, y):
    return right_arrow(y, x)


def wastebasket(x, y):
    lid = y == 3 and 3 <= x <= 12
    handle = y == 2 and 6 <= x <= 9
    body = 4 <= y <= 13 and 4 <= x <= 11 and (x in (4, 11) or y == 13 or x in (6, 9))
    return lid or handle or body


def write(name, shape, ink):
    width = height = 16
    stride = (width * 3 + 3) & ~3
    rows = b""
    for y in reversed(range(height)):
        row = b""
        for x in range(width):
            r, g, b = ink if shape(x, y) else FACE
            row += bytes((b, g, r))
        rows += row + b"\0" * (stride - len(row))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    offset = 14 + len(header)
    with open(name, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset) + header + rows)


for shape, stem in ((right_arrow, "addtogroup"), (down_arrow, "copydown"), (wastebasket, "wastebasket")):
    write(stem + ".bmp", shape, (0, 0, 0))
    write(stem + "-disabled.bmp", shape, (0x80, 0x80, 0x80))
