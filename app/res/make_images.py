#!/usr/bin/env python3
# Writes the program's tool bar glyphs (16 x 16, 16 colours) from the pixel maps below, and
# the splash picture and the program icon through ImageMagick's convert. Run once after a
# change; the pictures are kept in git beside this script.
import os
import struct
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))

# The 16 colours of a 4-bit bitmap. Silver, grey and white become the button face, shadow
# and highlight colours of the system when the glyph is loaded.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
CODES = {'k': 0, 'R': 1, 'd': 2, 'o': 3, 'b': 4, 'p': 5, 't': 6, '.': 7, 'g': 8, 'r': 9, 'G': 10,
         'y': 11, 'B': 12, 'm': 13, 'c': 14, 'w': 15}

GLYPHS = {
    2100: [  # new project: a blank page
        "................", "...kkkkkkkk.....", "...kwwwwwwkk....", "...kwwwwwwkwk...",
        "...kwwwwwwkkkk..", "...kwwwwwwwwwk..", "...kwwwwwwwwwk..", "...kwwwwwwwwwk..",
        "...kwwwwwwwwwk..", "...kwwwwwwwwwk..", "...kwwwwwwwwwk..", "...kwwwwwwwwwk..",
        "...kwwwwwwwwwk..", "...kwwwwwwwwwk..", "...kkkkkkkkkkk..", "................"],
    2101: [  # open project: an opened folder
        "................", "................", "..........kkk...", ".........k...k.k",
        "..............kk", ".kkk.........kkk", "kywyk...........", "kwywkkkkkkkk....",
        "kywywywywywk....", "kwywywykkkkkkkkk", "kywywykooooooook", "kwywkoooooooook.",
        "kywkoooooooook..", "kwkoooooooook...", "kkkkkkkkkkkk....", "................"],
    2102: [  # print: a printer with a page
        "................", "....kkkkkkkk....", "....kwwwwwwk....", "....kwkkkkwk....",
        "....kwwwwwwk....", "..kkkkkkkkkkkk..", ".kwwwwwwwwwwwwk.", ".kwwwwwwwwwwGGk.",
        ".kgggggggggggggk", ".kggggggggggggk.", ".kkkkkkkkkkkkkk.", "..kwwwwwwwwwwk..",
        "..kwkkkkkkkkwk..", "..kwwwwwwwwwwk..", "..kkkkkkkkkkkk..", "................"],
    2103: [  # send to an instrument: an arrow out to a data collector
        "................", "..........kkkkk.", "..........kcccck", "..........kcccck",
        "..........kkkkkk", "....k.....kwkwkk", "....kk....kkkkkk", "kkkkkBk...kwkwkk",
        "kBBBBBBk..kkkkkk", "kkkkkBk...kwkwkk", "....kk....kkkkkk", "....k.....kgggkk",
        "..........kkkkkk", "................", "................", "................"],
    2104: [  # receive from an instrument: an arrow in from a data collector
        "................", ".kkkkk..........", "kcccck..........", "kcccck..........",
        "kkkkkk..........", "kkwkwk.....k....", "kkkkkk....kk....", "kkwkwk...kdkkkkk",
        "kkkkkk..kddddddk", "kkwkwk...kdkkkkk", "kkkkkk....kk....", "kkgggk.....k....",
        "kkkkkk..........", "................", "................", "................"],
    2105: [  # import: an arrow down into a field book
        "......kkk.......", "......kGk.......", "......kGk.......", "....kkkGkkk.....",
        ".....kGGGk......", "......kGk.......", ".......k........", "..kkkkkkkkkkk...",
        "..kdddddddddk...", "..kdwwwwwwwdk...", "..kdddddddddk...", "..kdwwwwwwwdk...",
        "..kdddddddddk...", "..kdwwwwwwwdk...", "..kkkkkkkkkkk...", "................"],
    2106: [  # export: an arrow up out of a field book
        ".......k........", "......krk.......", ".....krrrk......", "....kkkrkkk.....",
        "......krk.......", "......krk.......", "......kkk.......", "..kkkkkkkkkkk...",
        "..kdddddddddk...", "..kdwwwwwwwdk...", "..kdddddddddk...", "..kdwwwwwwwdk...",
        "..kdddddddddk...", "..kdwwwwwwwdk...", "..kkkkkkkkkkk...", "................"],
    2107: [  # cut: scissors
        "................", "....k.....k.....", "....k.....k.....", "....k.....k.....",
        "....kk...kk.....", ".....k...k......", ".....kk.kk......", "......kkk.......",
        ".......k........", "......bkb.......", "....bbb.bbb.....", "...b..b.b..b....",
        "...b..b.b..b....", "...b..b.b..b....", "....bb...bb.....", "................"],
    2108: [  # copy: two pages
        "kkkkkk..........", "kwwwwkk.........", "kwkkwkwk........", "kwwwwkkkk.......",
        "kwkkkkkkkkkk....", "kwwwwkwwwwkkk...", "kwkkkkwkkwkwk...", "kwwwwkwwwwkkkk..",
        "kwkkkkwkkkkkwk..", "kkkkkkwwwwwwwk..", ".....kwkkkkkwk..", ".....kwwwwwwwk..",
        ".....kwkkkkkwk..", ".....kwwwwwwwk..", ".....kkkkkkkkk..", "................"],
    2109: [  # paste: a clipboard with a page
        "....kkkk........", ".kkkkyykkkk.....", "kooookkkooook...", "koookwwwkoook...",
        "kookkkkkkkook...", "kooooooooooook..", "koooookkkkkkk...", "koooookwwwwkwk..",
        "koooookwkkwkkkk.", "koooookwwwwwwwk.", "koooookwkkkkkwk.", "koooookwwwwwwwk.",
        "koooookwkkkkkwk.", ".kkkkkkwwwwwwwk.", "......kkkkkkkkk.", "................"],
    2110: [  # undo: an arrow turning back
        "................", "................", "...k............", "...kk...........",
        "...kBk..........", "...kBBkkkkk.....", "...kBBBBBBBkk...", "...kBBBBBBBBBk..",
        "...kBBkkkkkBBBk.", "...kBk.....kBBk.", "...kk.......kBk.", "...k........kBk.",
        "............kBk.", "...........kBk..", "..........kkk...", "................"],
    2111: [  # field book editor: an open field book with lines
        "................", "................", ".kkkkkkk.kkkkkkk", ".kwwwwwwkwwwwwwk",
        ".kwkkkkwkwkkkkwk", ".kwwwwwwkwwwwwwk", ".kwkkkkwkwkkkkwk", ".kwwwwwwkwwwwwwk",
        ".kwkkkkwkwkkkkwk", ".kwwwwwwkwwwwwwk", ".kwkkkkwkwkkkkwk", ".kwwwwwwkwwwwwwk",
        ".kkkkkkkkkkkkkkk", "..kddddddddddddk", "...kkkkkkkkkkkk.", "................"],
    2112: [  # reduced coordinates: a table of points with northing and easting columns
        "................", ".kkkkkkkkkkkkkk.", ".kbbbbkbbbbkbbbk", ".kbwbbkbwbbkbwbk",
        ".kkkkkkkkkkkkkk.", ".kwwwwkwwwwkwwwk", ".kwkkwkwkkwkwkwk", ".kkkkkkkkkkkkkk.",
        ".kwwwwkwwwwkwwwk", ".kwkkwkwkkwkwkwk", ".kkkkkkkkkkkkkk.", ".kwwwwkwwwwkwwwk",
        ".kwkkwkwkkwkwkwk", ".kkkkkkkkkkkkkk.", "................", "................"],
    2113: [  # reduce: a traverse of three stations
        "................", ".......rr.......", ".......rr.......", "......k..k......",
        "......k..k......", ".....k....k.....", ".....k....k.....", "....k......k....",
        "....k......k....", "...k........k...", "...k........k...", "..k..........k..",
        ".rrkkkkkkkkkkrr.", ".rr..........rr.", "................", "................"],
    2114: [  # field book settings: a field book with a tick
        "................", "..kkkkkkkkk.....", "..kdddddddk.....", "..kdwwwwwdk.....",
        "..kdddddddk.....", "..kdwwwwwdk....k", "..kdddddddk...kk", "..kdwwwwwdk..kk.",
        "..kdddddddk.kk..", "..kdwwwwwdkkk...", "..kdddddddkk....", "..kdwwwwwdk.....",
        "..kdddddddk.....", "..kkkkkkkkk.....", "................", "................"],
    2115: [  # help: a question mark
        "................", ".....kkkkk......", "....kBBBBBk.....", "...kBBkkkBBk....",
        "...kBBk.kBBk....", "....kk..kBBk....", ".......kBBk.....", "......kBBk......",
        "......kBBk......", "......kBBk......", ".......kk.......", "......kkkk......",
        "......kBBk......", "......kBBk......", ".......kk.......", "................"],
    2140: [  # move up: an arrow pointing up
        "................", "................", ".......kk.......", "......kkkk......",
        ".....kkkkkk.....", "....kkkkkkkk....", "...kkkkkkkkkk...", "..kkkkkkkkkkkk..",
        "......kkkk......", "......kkkk......", "......kkkk......", "......kkkk......",
        "......kkkk......", "......kkkk......", "................", "................",],
    2141: [  # move down: an arrow pointing down
        "................", "................", "......kkkk......", "......kkkk......",
        "......kkkk......", "......kkkk......", "......kkkk......", "......kkkk......",
        "..kkkkkkkkkkkk..", "...kkkkkkkkkk...", "....kkkkkkkk....", ".....kkkkkk.....",
        "......kkkk......", ".......kk.......", "................", "................",],
    2142: [  # move up, unavailable: the arrow in grey
        "................", "................", ".......gg.......", "......gggg......",
        ".....gggggg.....", "....gggggggg....", "...gggggggggg...", "..gggggggggggg..",
        "......gggg......", "......gggg......", "......gggg......", "......gggg......",
        "......gggg......", "......gggg......", "................", "................",],
    2143: [  # move down, unavailable: the arrow in grey
        "................", "................", "......gggg......", "......gggg......",
        "......gggg......", "......gggg......", "......gggg......", "......gggg......",
        "..gggggggggggg..", "...gggggggggg...", "....gggggggg....", ".....gggggg.....",
        "......gggg......", ".......gg.......", "................", "................",],
}


def write_glyph(number, rows):
    write_bitmap(os.path.join(HERE, 'glyph%d.bmp' % number), rows)


def write_bitmap(path, rows):
    """A 16 x 16 bitmap of 16 colours from 16 rows of colour codes (top row first)."""
    assert len(rows) == 16 and all(len(r) == 16 for r in rows), path
    # Rows bottom up, two pixels a byte, each row 8 bytes (already a multiple of 4).
    pixels = bytearray()
    for row in reversed(rows):
        for x in range(0, 16, 2):
            pixels.append(CODES[row[x]] << 4 | CODES[row[x + 1]])
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in PALETTE)
    header = struct.pack('<IiiHHIIiiII', 40, 16, 16, 1, 4, 0, len(pixels), 2835, 2835, 16, 16)
    offset = 14 + len(header) + len(palette)
    file_header = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    with open(path, 'wb') as out:
        out.write(file_header + header + palette + bytes(pixels))


def splash():
    # 540 x 300: the title band at the top, a triangulation network, and room at the bottom
    # for the version (drawn right-aligned from 520, 260) and the copyright line (from 20 up
    # from the bottom), which the program draws in black.
    network = [(60, 200), (150, 150), (250, 185), (345, 140), (450, 175), (505, 120), (110, 240),
               (300, 232), (420, 235)]
    lines = [(0, 1), (1, 2), (2, 3), (3, 4), (4, 5), (0, 6), (6, 2), (2, 7), (7, 3), (7, 8), (8, 4),
             (1, 6), (3, 8)]
    draw = []
    for a, b in lines:
        (x1, y1), (x2, y2) = network[a], network[b]
        draw += ['-stroke', '#7f9ab5', '-strokewidth', '1', '-draw', 'line %d,%d %d,%d' % (x1, y1, x2, y2)]
    for x, y in network:
        draw += ['-stroke', '#1f3b5a', '-fill', '#c8102e', '-draw',
                 'polygon %d,%d %d,%d %d,%d' % (x, y - 6, x - 5, y + 4, x + 5, y + 4)]
    command = ['convert', '-size', '540x300', 'gradient:#f5f8fb-#d9e3ee',
               '-fill', '#1f3b5a', '-draw', 'rectangle 0,0 540,92',
               '-fill', '#c8102e', '-draw', 'rectangle 0,92 540,96'] + draw + [
               '-stroke', 'none', '-fill', 'white', '-font', 'Helvetica-Bold', '-pointsize', '50',
               '-annotate', '+28+62', 'Tessarun',
               '-fill', '#c9d6e3', '-font', 'Helvetica', '-pointsize', '17',
               '-annotate', '+32+84', 'Field data, reduction and coordinate systems for surveyors',
               '-type', 'Palette', '-colors', '255', 'BMP3:' + os.path.join(HERE, 'splash.bmp')]
    subprocess.run(command, check=True)


def icon():
    # A red station triangle on a blue field, 32 and 16 pixels.
    command = ['convert', '-size', '32x32', 'xc:#1f3b5a', '-fill', '#f5f8fb', '-draw',
               'polygon 16,4 3,27 29,27', '-fill', '#c8102e', '-draw', 'polygon 16,10 8,24 24,24',
               '-define', 'icon:auto-resize=32,16', os.path.join(HERE, 'tessarun.ico')]
    subprocess.run(command, check=True)


if __name__ == '__main__':
    for number, rows in GLYPHS.items():
        write_glyph(number, rows)
    splash()
    icon()
