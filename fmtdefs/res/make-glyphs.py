#!/usr/bin/env python3
# Writes the glyph bitmaps of the definitions dialogs, 16 x 16 on the light grey of a button
# face, in black and (for the disabled look) in grey: the right arrow of "add", the down and
# up arrows of "copy" and "move", the wastebasket of "remove" (24-bit BMP, bottom-up rows);
# the layout's pictures of a field, a separator and a group, in colour on white; and the fold
# pictures of the pass trees (plus, minus, dot).
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools', 'lib'))
from bitmaps import write_bmp24  # noqa: E402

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


def write(name, shape, ink, face=FACE):
    write_bmp24(name, 16, 16, lambda x, y: ink if shape(x, y) else face)


def up_arrow(x, y):
    return down_arrow(x, 15 - y)


def field_picture(x, y):
    return 2 <= y <= 13 and 1 <= x <= 14 and (y in (2, 13) or x in (1, 14) or (y == 7 and 4 <= x <= 11))


def separator_picture(x, y):
    return 7 <= x <= 8 and 2 <= y <= 13


def group_picture(x, y):
    return (x in (4, 5, 10, 11) and 2 <= y <= 13) or (y in (2, 13) and 3 <= x <= 12)


for shape, stem in ((right_arrow, "addtogroup"), (down_arrow, "copydown"), (up_arrow, "moveup"),
                   (wastebasket, "wastebasket")):
    write(stem + ".bmp", shape, (0, 0, 0))
    write(stem + "-disabled.bmp", shape, (0x80, 0x80, 0x80))

for shape, stem, ink in ((field_picture, "field", (0, 0, 0xA0)), (separator_picture, "separator", (0xA0, 0, 0)),
                         (group_picture, "group", (0, 0x80, 0))):
    write(stem + ".bmp", shape, ink, (0xFF, 0xFF, 0xFF))


def plus(x, y):
    box = x in (3, 12) and 3 <= y <= 12 or y in (3, 12) and 3 <= x <= 12
    return box or (y == 7 and 5 <= x <= 10) or (x == 7 and 5 <= y <= 10)


def minus(x, y):
    box = x in (3, 12) and 3 <= y <= 12 or y in (3, 12) and 3 <= x <= 12
    return box or (y == 7 and 5 <= x <= 10)


def dot(x, y):
    return 6 <= x <= 9 and 6 <= y <= 9


for shape, stem in ((plus, "folded"), (minus, "unfolded"), (dot, "leaf")):
    write(stem + ".bmp", shape, (0, 0, 0), (0xFF, 0xFF, 0xFF))
