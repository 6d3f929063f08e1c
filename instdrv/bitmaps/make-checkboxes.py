#!/usr/bin/env python3
# Makes checked.bmp and unchecked.bmp, the check-list pictures of the receive pick dialog:
# 15 x 15 pixels, 24 bits: a magenta edge (the tree control draws a bitmap with the colour of
# its top-left pixel left out), a grey frame on white, the checked one with a black tick.
import struct

SIZE = 15
KEY, FRAME, FACE, INK = (255, 0, 255), (128, 128, 128), (255, 255, 255), (0, 0, 0)


def write_bmp(path, pixels):
    row = (SIZE * 3 + 3) & ~3
    data = b''
    for y in range(SIZE - 1, -1, -1):
        line = b''.join(struct.pack('BBB', *pixels[y][x][::-1]) for x in range(SIZE))
        data += line + b'\0' * (row - SIZE * 3)
    header = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, 'wb') as out:
        out.write(header + info + data)


def box(tick):
    pixels = [[KEY] * SIZE for _ in range(SIZE)]
    for y in range(1, SIZE - 1):
        for x in range(1, SIZE - 1):
            edge = y in (1, SIZE - 2) or x in (1, SIZE - 2)
            pixels[y][x] = FRAME if edge else FACE
    if tick:
        for x, y in [(4, 7), (5, 8), (6, 9), (7, 8), (8, 7), (9, 6), (10, 5)]:
            for d in range(3):
                pixels[y + d - 1][x] = INK
    return pixels


write_bmp('checked.bmp', box(True))
write_bmp('unchecked.bmp', box(False))
