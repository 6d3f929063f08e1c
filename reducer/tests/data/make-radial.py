#!/usr/bin/env python3
"""Reference coordinates of the radial test book (radial-expected.txt), worked out from the
survey formulas on their own: mark-to-mark zenith and slope distance from the instrument and
target heights, horizontal and vertical components, polar points from the station, and for
the GPS point the plane curvature d*sin(d/2R) from the projection origin. Usage:
make-radial.py > radial-expected.txt"""
import math

R = 6370000.0
DEG = math.pi / 180


def mark_to_mark(s, zenith, hi, ht):
    """Zenith and slope distance between the marks from the reading at the instrument."""
    v = hi + s * math.cos(zenith) - ht
    z = math.atan2(s * math.sin(zenith), v) if abs(v) >= 1e-6 else zenith
    return z, s * math.sin(zenith) / math.sin(z)


def polar(station, hd, azimuth, vd):
    n, e, h = station
    return n + hd * math.cos(azimuth), e + hd * math.sin(azimuth), h + vd


S1 = (1000.0, 2000.0, 100.0)
points = {}
# OBS S1->P1: 90 deg, zenith 90, 100 m, instrument 1.5 = target 1.5.
z, s = mark_to_mark(100.0, 90 * DEG, 1.5, 1.5)
points["P1"] = polar(S1, s * math.sin(z), 90 * DEG, s * math.cos(z))
# OBS S1->P2: 45 deg, zenith 89, 50 m, instrument 1.5, target 1.3 (the later target record).
z, s = mark_to_mark(50.0, 89 * DEG, 1.5, 1.3)
points["P2"] = polar(S1, s * math.sin(z), 45 * DEG, s * math.cos(z))
# OBS MC S1->P3: azimuth 135, zenith 91, 80 m, taken as measured mark to mark.
points["P3"] = polar(S1, 80 * math.sin(91 * DEG), 135 * DEG, 80 * math.cos(91 * DEG))
# RED S1->P4: azimuth 200, 60 m, -1.2 m.
points["P4"] = polar(S1, 60.0, 200 * DEG, -1.2)
# GPS station G1 and its vector to G2: 150 m, zenith 88, azimuth 30; antennas 1.8 and 1.6.
G1 = (5000.0, 5000.0, 50.0)
z, s = mark_to_mark(150.0, 88 * DEG, 1.8, 1.6)
g2 = polar(G1, s * math.sin(z), 30 * DEG, s * math.cos(z))


def curvature(point, origin=(5000.0, 5000.0, 0.0)):
    d = math.dist(point, origin)
    return point[0], point[1], point[2] + d * math.sin(d * (1 / (2 * R)))


points["G1"] = curvature(G1)
points["G2"] = curvature(g2)
points["S1"] = S1
for name in sorted(points):
    print("%s %.6f %.6f %.6f" % ((name,) + tuple(points[name])))
