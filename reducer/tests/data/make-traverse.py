#!/usr/bin/env python3
"""Reference values of the traverse test book (traverse-expected.txt), worked out from the
survey formulas on their own: each set-up's azimuth from its back-bearing (the backsight
azimuth from the coordinates of the two points, the circle reading on the backsight), the
mark-to-mark zenith and slope distance from the instrument and target heights of that
set-up, and the polar point from the station. Usage: make-traverse.py > traverse-expected.txt

Lines: "P id north east elevation" for the stations and the end point, "Z id azimuth" for the
backsight azimuth (degrees) of each set-up."""
import math

DEG = math.pi / 180


def mark_to_mark(s, zenith, hi, ht):
    """Zenith and slope distance between the marks from the reading at the instrument."""
    v = hi + s * math.cos(zenith) - ht
    z = math.atan2(s * math.sin(zenith), v) if abs(v) >= 1e-6 else zenith
    return z, s * math.sin(zenith) / math.sin(z)


def azimuth(a, b):
    """Grid azimuth from a to b, degrees in [0, 360)."""
    return math.degrees(math.atan2(b[1] - a[1], b[0] - a[0])) % 360.0


A = (1000.0, 1000.0, 100.0)
B = (1100.0, 1000.0, 100.0)
# Each set-up: station, backsight point, circle reading on the backsight, reading to the
# foresight, zenith, slope distance, instrument height, target height, foresight id.
legs = [
    (0.0, 90.0, 89.0, 100.0, 1.500, 1.300, "T1"),
    (0.0, 100.0, 91.0, 120.0, 1.450, 1.600, "T2"),
    (30.0, 200.0, 90.0, 90.0, 1.550, 1.600, "T3"),
    (0.0, 250.0, 88.5, 110.0, 1.500, 1.500, "T4"),
]
points = {"A": A, "B": B}
station, backsight, names = "A", "B", []
for reading_bs, reading, zenith, slope, hi, ht, fore in legs:
    bs_azimuth = azimuth(points[station], points[backsight])
    print("Z %s %.9f" % (station, bs_azimuth))
    leg_azimuth = (reading + bs_azimuth - reading_bs) % 360.0
    z, s = mark_to_mark(slope, zenith * DEG, hi, ht)
    n, e, h = points[station]
    hd, vd = s * math.sin(z), s * math.cos(z)
    points[fore] = (n + hd * math.cos(leg_azimuth * DEG), e + hd * math.sin(leg_azimuth * DEG), h + vd)
    backsight, station = station, fore
for name in ("T1", "T2", "T3", "T4"):
    print("P %s %.6f %.6f %.6f" % ((name,) + points[name]))
