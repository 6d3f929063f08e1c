#!/usr/bin/env python3
# Writes the point selection dialog's glyph bitmaps, 16 x 16 on the light grey of a button
# face: the down arrow of Add and the up arrow of Remove, in black and (for the disabled look)
# in grey (24-bit BMP, bottom-up rows).
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools', 'lib'))
from bitmaps import write_bmp24  # noqa: E402

FACE = (0xF0, 0xF0, 0xF0)


def down_arrow(x, y):
    return (2 <= y < 8 and 6 <= x <= 9) or (8 <= y <= 13 and 2 + (y - 8) <= x <= 13 - (y - 8))


def up_arrow(x, y):
    return down_arrow(x, 15 - y)


for shape, stem in ((down_arrow, "add"), (up_arrow, "remove")):
    for suffix, ink in (("", (0, 0, 0)), ("-disabled", (0x80, 0x80, 0x80))):
        write_bmp24(stem + suffix + ".bmp", 16, 16, lambda x, y: ink if shape(x, y) else FACE)
