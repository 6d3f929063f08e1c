#!/usr/bin/env python3
# Writes the glyph button fixtures: a 16 x 16 right arrow in black and, for the disabled
# look, in grey, both on the light grey of a button face (24-bit BMP, bottom-up rows).
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', '..', 'tools', 'lib'))
from bitmaps import write_bmp24  # noqa: E402

FACE = (0xF0, 0xF0, 0xF0)


def arrow(x, y):
    shaft = 2 <= x < 8 and 6 <= y <= 9
    head = 8 <= x <= 13 and 2 + (x - 8) <= y <= 13 - (x - 8)
    return shaft or head


def write(name, ink):
    write_bmp24(name, 16, 16, lambda x, y: ink if arrow(x, y) else FACE)


write("arrow.bmp", (0, 0, 0))
write("arrow-disabled.bmp", (0x80, 0x80, 0x80))
