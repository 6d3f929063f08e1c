"""Writes the small bitmaps the resource scripts draw: 24-bit ones from a colour function."""
import struct


def write_bmp24(path, width, height, colour_at):
    """A 24-bit BMP of colour_at(x, y) -> (r, g, b), with y counted from the top row."""
    stride = (width * 3 + 3) & ~3
    rows = b""
    for y in reversed(range(height)):
        row = b""
        for x in range(width):
            r, g, b = colour_at(x, y)
            row += bytes((b, g, r))
        rows += row + b"\0" * (stride - len(row))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    offset = 14 + len(header)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset) + header + rows)
