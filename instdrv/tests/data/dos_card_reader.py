#!/usr/bin/env python3
"""Reads the image of a DOS card of the ZKC4 reader, from the card's layout tables alone.

The card is a row of 256-byte blocks: block 0 the boot block, blocks 1 to F the FAT (12-bit
entries below type code 0xC8, 16-bit from it; the first byte is the type code), blocks F+1 to
F+R the root directory of 32-byte entries, and cluster c (from 2) at block F + R + c - 1.

Usage: dos_card_reader.py list IMAGE          prints "NAME SIZE" a line, in directory order
       dos_card_reader.py extract IMAGE NAME OUT   writes the file's bytes to OUT
"""
import struct
import sys

# type code: (size in KB, FAT blocks F, root blocks R, usable clusters U)
GEOMETRY = {
    0xC0: (8, 1, 4, 24), 0xC1: (16, 1, 4, 56), 0xC2: (32, 1, 4, 120), 0xC3: (64, 2, 4, 247),
    0xC4: (128, 3, 8, 498), 0xC5: (256, 6, 16, 999), 0xC6: (512, 12, 32, 2001),
    0xC7: (1024, 24, 32, 4037), 0xC8: (2048, 64, 32, 8093), 0xC9: (4096, 128, 32, 16221),
}


class Card:
    def __init__(self, image):
        self.image = image
        size_kb = len(image) // 1024
        code = 0xC0 + size_kb.bit_length() - 1 - 3
        if code not in GEOMETRY or image[256] != code:
            raise SystemExit("not a DOS card")
        _, self.f, self.r, self.u = GEOMETRY[code]
        self.twelve = code < 0xC8

    def fat(self, n):
        base = 256
        if not self.twelve:
            return struct.unpack_from("<H", self.image, base + 2 * n)[0]
        b0, b1, b2 = self.image[base + n // 2 * 3: base + n // 2 * 3 + 3]
        return b0 | (b1 & 0x0F) << 8 if n % 2 == 0 else b1 >> 4 | b2 << 4

    def entries(self):
        start = (self.f + 1) * 256
        for i in range(self.r * 8):
            e = self.image[start + 32 * i: start + 32 * i + 32]
            if e[0] == 0x00:
                return
            if e[0] == 0xE5 or e[0] == ord("."):
                continue
            name = bytes([0xE5]) + e[1:8] if e[0] == 0x05 else e[0:8]
            name = name.decode("latin-1").rstrip(" ")
            ext = e[8:11].decode("latin-1").rstrip(" ")
            first, length = struct.unpack_from("<HI", e, 26)
            yield (name + "." + ext if ext else name), first, length

    def read(self, first, length):
        data = bytearray()
        cluster = first
        while len(data) < length:
            if not 2 <= cluster <= self.u + 1:
                raise SystemExit("broken chain")
            block = self.f + self.r + cluster - 1
            data += self.image[block * 256: block * 256 + 256]
            cluster = self.fat(cluster)
        return bytes(data[:length])


def main(args):
    with open(args[1], "rb") as f:
        card = Card(f.read())
    if args[0] == "list":
        for name, _, length in card.entries():
            print(name, length)
    elif args[0] == "extract":
        for name, first, length in card.entries():
            if name.upper() == args[2].upper():
                with open(args[3], "wb") as out:
                    out.write(card.read(first, length))
                return
        raise SystemExit("no such file: " + args[2])


if __name__ == "__main__":
    main(sys.argv[1:])
