#!/usr/bin/env python3
# Makes instrument.ico (a device: a blue body with a display) and devicefile.ico (a page with
# lines), the icons of the device tree: 32 x 32 pixels, 32 bits with an AND mask.
import struct


def write_icon(path, colour, shape):
    size = 32
    pixels = [[shape(x, y) for x in range(size)] for y in range(size)]
    colours = {1: colour, 2: (0, 0, 0)}
    xor, mask = b'', b''
    for y in range(size - 1, -1, -1):
        for x in range(size):
            c = colours.get(pixels[y][x])
            xor += struct.pack('BBBB', *(c[::-1] if c else (0, 0, 0)), 255 if c else 0)
        bits, line = 0, b''
        for x in range(size):
            bits = (bits << 1) | (0 if pixels[y][x] else 1)
            if x % 8 == 7:
                line += bytes([bits])
                bits = 0
        mask += line
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + xor + mask
    directory = struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(image), 22)
    with open(path, 'wb') as out:
        out.write(directory + image)


def instrument(x, y):
    if 6 <= x <= 25 and 3 <= y <= 28:
        if x in (6, 25) or y in (3, 28):
            return 2
        if 9 <= x <= 22 and 6 <= y <= 13:
            return 2 if (x in (9, 22) or y in (6, 13)) else 1
        return 1
    return 0


def device_file(x, y):
    if 7 <= x <= 24 and 2 <= y <= 29:
        if x in (7, 24) or y in (2, 29):
            return 2
        if 10 <= x <= 21 and y in (8, 12, 16, 20):
            return 2
        return 1
    return 0


write_icon('instrument.ico', (80, 140, 200), instrument)
write_icon('devicefile.ico', (250, 250, 235), device_file)
