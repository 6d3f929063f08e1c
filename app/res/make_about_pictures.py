#!/usr/bin/env python3
# Writes the two pictures of the program's about box (16-colour bitmaps 4003 and 4005): a
# survey target and a levelling staff. Run once after a change; the pictures are kept in git
# beside this script.
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, RED, SILVER, WHITE = 0, 9, 7, 15


def write_bitmap(name, width, height, colour_at):
    row_bytes = ((width * 4 + 31) // 32) * 4
    rows = b''
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(0, width, 2):
            right = colour_at(x + 1, y) if x + 1 < width else 0
            row.append((colour_at(x, y) << 4) | right)
        rows += bytes(row) + b'\0' * (row_bytes - len(row))
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in PALETTE)
    offset = 14 + 40 + len(palette)
    header = struct.pack('<2sIHHI', b'BM', offset + len(rows), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 4, 0, len(rows), 2835, 2835, 16, 0)
    with open(os.path.join(HERE, name), 'wb') as out:
        out.write(header + info + palette + rows)


def target(x, y):
    dx, dy = x - 23.5, y - 23.5
    if abs(dx) < 1 or abs(dy) < 1:
        return BLACK
    distance = (dx * dx + dy * dy) ** 0.5
    for radius, colour in ((6, RED), (12, WHITE), (18, RED), (22, WHITE)):
        if distance < radius:
            return colour
    return SILVER


def staff(x, y):
    if y < 4 or y >= 20:
        return SILVER
    odd = (x // 10) % 2
    if y < 12:
        return RED if odd else WHITE
    return WHITE if odd else BLACK


write_bitmap('about4003.bmp', 48, 48, target)
write_bitmap('about4005.bmp', 160, 24, staff)
