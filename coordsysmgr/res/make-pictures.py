#!/usr/bin/env python3
# Writes the nine pictures of the coordinate system trees, 16 x 16 in colour on white (24-bit
# BMP, bottom-up rows): 1 a datum (an ellipse), 2 a projection (a grid), 3 a plane-to-plane
# transformation (two offset squares), 4 a spare (a cross), 5 any other node (a dot), 6 a
# spare (a ring), 7 a transformation file (a sheet with a folded corner), 8 the geographic
# system (a globe), 9 a spare (a bar).
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools', 'lib'))
from bitmaps import write_bmp24  # noqa: E402

WHITE = (0xFF, 0xFF, 0xFF)


def ellipse(x, y):
    d = ((x - 7.5) / 7.0) ** 2 + ((y - 7.5) / 4.5) ** 2
    return 0.7 <= d <= 1.0


def grid(x, y):
    return 1 <= x <= 14 and 1 <= y <= 14 and (x % 4 == 1 or y % 4 == 1)


def squares(x, y):
    first = (x in (1, 9) and 1 <= y <= 9) or (y in (1, 9) and 1 <= x <= 9)
    second = (x in (6, 14) and 6 <= y <= 14) or (y in (6, 14) and 6 <= x <= 14)
    return first or second


def cross(x, y):
    return x == y or x == 15 - y


def dot(x, y):
    return (x - 7.5) ** 2 + (y - 7.5) ** 2 <= 12


def ring(x, y):
    return 20 <= (x - 7.5) ** 2 + (y - 7.5) ** 2 <= 42


def sheet(x, y):
    outline = (x in (3, 12) and 1 <= y <= 14) or (y in (1, 14) and 3 <= x <= 12)
    corner = x - 8 == y - 1 and 9 <= x <= 12
    return (outline and not (x > 8 and y < 5 and x - 8 > y - 1)) or corner or (y in (6, 9, 12) and 5 <= x <= 10)


def globe(x, y):
    r = (x - 7.5) ** 2 + (y - 7.5) ** 2
    return 40 <= r <= 56 or (r < 56 and (y == 7 or x == 7 or abs((x - 7.5) ** 2 / 9 + (y - 7.5) ** 2 / 49 - 1) < 0.15))


def bar(x, y):
    return 6 <= y <= 9 and 1 <= x <= 14


for number, shape, ink in ((1, ellipse, (0, 0, 0xA0)), (2, grid, (0, 0x80, 0)), (3, squares, (0xA0, 0, 0)),
                           (4, cross, (0x80, 0x80, 0x80)), (5, dot, (0x80, 0, 0x80)), (6, ring, (0x80, 0x80, 0)),
                           (7, sheet, (0, 0, 0)), (8, globe, (0, 0x60, 0xC0)), (9, bar, (0x40, 0x40, 0x40))):
    write_bmp24("picture%d.bmp" % number, 16, 16, lambda x, y: ink if shape(x, y) else WHITE)
