#!/usr/bin/env python3
# Writes the check list's three row pictures (16 x 16, 16 colours): an empty box, a ticked box
# and a greyed ticked box for the third state. Silver, grey and white become the system's
# button colours when the pictures are loaded. Run once after a change; the pictures are kept
# in git beside this script.
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', 'app', 'res'))
from make_images import write_bitmap  # noqa: E402

BOX = [
    "................", "................", "..gggggggggggg..", "..gkkkkkkkkkkw..",
    "..gkwwwwwwwwkw..", "..gkwwwwwwwwkw..", "..gkwwwwwwwwkw..", "..gkwwwwwwwwkw..",
    "..gkwwwwwwwwkw..", "..gkwwwwwwwwkw..", "..gkwwwwwwwwkw..", "..gkwwwwwwwwkw..",
    "..gkkkkkkkkkkw..", "..gwwwwwwwwwww..", "................", "................"]
TICK = [(4, 10), (5, 10), (6, 10), (5, 9), (6, 9), (7, 9), (6, 8), (7, 8), (8, 8), (7, 7),
        (8, 7), (9, 7), (8, 6), (9, 6), (10, 6), (9, 5), (10, 5), (11, 5), (5, 8), (6, 7),
        (4, 9), (5, 7), (4, 8)]


def ticked(colour, face):
    rows = [list(r) for r in BOX]
    for y in range(4, 12):
        for x in range(4, 12):
            rows[y][x] = face
    for x, y in TICK:
        rows[y][x] = colour
    return [''.join(r) for r in rows]


if __name__ == '__main__':
    write_bitmap(os.path.join(HERE, 'unchecked.bmp'), BOX)
    write_bitmap(os.path.join(HERE, 'checked.bmp'), ticked('k', 'w'))
    write_bitmap(os.path.join(HERE, 'thirdstate.bmp'), ticked('g', '.'))
