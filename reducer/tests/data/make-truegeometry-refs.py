#!/usr/bin/env python3
"""Reference table of the reduction's true-geometry cases (truegeometry-refs.txt): for each case a
point is placed on purpose, the readings a surveyor would take of it are worked out from the
geometry, and the reduction must find the point again. Independent of the reducer's code:
plane cases on a sphere of R = 6370000 m (the reduction's model of the earth) in Python, grid
cases in UTM zone 31 on WGS84 through GeographicLib (GeoConvert, CartConvert), geodetic cases on
the local datum of the geodetic tests (International 1924 by a coordinate-frame Helmert from
WGS84) through PROJ's cct and GeographicLib's CartConvert.

Refraction: an observed zenith is the geometric zenith of the line less k s / 2R (the line of
sight bends down, so the target is seen higher); cases with the curvature and refraction
correction off have no refraction. Heights: the instrument and the target stand on their marks
along their own normals (plane cases: verticals), the reflector or antenna at that height.

Rows (angles in degrees, lengths in metres; mode 0 plane, 1 grid, 2 geodetic; coordinates are
northing, easting, elevation, or latitude, longitude, height in geodetic mode):
  shot <case> mode left collimation(") cr krefr sealevel arbitrary  SN SE SH hi  bkb(-1: calc)
       reading  BN BE BH  ht  kind(9 OBS, 255 OBS MC, 11 RED) a b c  PN PE PH
     OBS: a circle reading, b vertical reading, c slope; OBS MC: a grid bearing, b zenith,
     c slope, mark to mark; RED: a grid bearing, b, c horizontal and vertical distance in the
     station's horizon, mark to mark. B is the calculated back-bearing's backsight point.
  vector <case> mode arbitrary  SN SE SH  station antenna  target antenna  slope zenith azimuth  TN TE TH
  gpsbkb <case> farkind(18 GPOS, 15 GSTN) calibrated rotation(") scale tN tE  SN SE SH hi  GN GE GH
       reading ht  hz v slope  PN PE PH      (plane mode; G as recorded, before the calibration)
The arbitrary-origin rows share the projection origin 52 N 4.5 E 0 and the adjustment origin
1000 2000 5, the calibrated gpsbkb row the origin 1000 2000 0 of its projection record.

Usage: make-truegeometry-refs.py [output]   (default: truegeometry-refs.txt beside this script)"""
import math
import os
import subprocess
import sys

R = 6370000.0
K = [0.14, 0.20]
DEG = math.pi / 180

WGS84 = "+a=6378137 +rf=298.257223563"
INTL = "+a=6378388 +rf=297"
HELMERT = ("+proj=helmert +convention=coordinate_frame +exact +x=-87 +y=-98 +z=-121 +rx=0.5 +ry=-0.25 "
           "+rz=0.75 +s=1.5")
PROJECTION_ORIGIN = (52.0, 4.5, 0.0)
ADJUSTMENT_ORIGIN = (1000.0, 2000.0, 5.0)


def tool(args, text):
    out = subprocess.run(args, input=text + "\n", capture_output=True, text=True, check=True).stdout
    return [float(v) for v in out.split() if v not in ("31n",)]


# ---- GeographicLib and PROJ -------------------------------------------------------------------

def utm_to_geo(n, e):
    return tool(["GeoConvert", "-p", "12"], "31n %.9f %.9f" % (e, n))


def geo_to_utm(lat, lon):
    e, n = tool(["GeoConvert", "-u", "-z", "31n", "-p", "9"], "%.15f %.15f" % (lat, lon))
    return n, e


def convergence(lat, lon):
    return tool(["GeoConvert", "-c", "-z", "31n", "-p", "12"], "%.15f %.15f" % (lat, lon))[0]


def enu_of(point, at):
    return tool(["CartConvert", "-l", "%.15f" % at[0], "%.15f" % at[1], "%.9f" % at[2], "-p", "12"],
                "%.15f %.15f %.9f" % point)


def from_enu(enu, at):
    return tool(["CartConvert", "-l", "%.15f" % at[0], "%.15f" % at[1], "%.9f" % at[2], "-r", "-p", "12"],
                "%.12f %.12f %.12f" % enu)


def local_to_wgs(lat, lon, h):
    lon2, lat2, h2, _ = tool(["cct", "-d", "12", "+proj=pipeline", "+step", "+proj=cart"] + INTL.split() +
                             ["+step", "+inv"] + HELMERT.split() + ["+step", "+inv", "+proj=cart"] + WGS84.split(),
                             "%.15f %.15f %.9f 0" % (lon, lat, h))
    return lat2, lon2, h2


def wgs_to_local(lat, lon, h):
    lon2, lat2, h2, _ = tool(["cct", "-d", "12", "+proj=pipeline", "+step", "+proj=cart"] + WGS84.split() +
                             ["+step"] + HELMERT.split() + ["+step", "+inv", "+proj=cart"] + INTL.split(),
                             "%.15f %.15f %.9f 0" % (lon, lat, h))
    return lat2, lon2, h2


def shift():
    """The arbitrary origin's shift: the adjustment origin less the projection origin's grid."""
    n, e = geo_to_utm(PROJECTION_ORIGIN[0], PROJECTION_ORIGIN[1])
    return ADJUSTMENT_ORIGIN[0] - n, ADJUSTMENT_ORIGIN[1] - e, ADJUSTMENT_ORIGIN[2] - PROJECTION_ORIGIN[2]


# ---- readings ---------------------------------------------------------------------------------

def norm(a):
    return a % 360.0


class Circle:
    """Readings of a set-up: the circle direction of a line is its bearing less the backsight's
    bearing plus the backsight reading; collimation c puts face one at direction - c and face
    two at direction + 180 + c; a left-hand circle reads 360 less."""

    def __init__(self, left, collimation, backsight_bearing, reading):
        self.left, self.c = left, collimation / 3600.0
        self.bearing, self.reading = backsight_bearing, reading

    def backsight_reading(self):
        return self.record(self.reading - self.c)

    def record(self, r):
        return norm(360 - r) if self.left else norm(r)

    def foresight(self, bearing, zenith, face2):
        direction = bearing - self.bearing + self.reading
        if face2:
            return self.record(direction + 180 + self.c), norm(360 - zenith)
        return self.record(direction - self.c), zenith


# ---- plane cases ------------------------------------------------------------------------------

def plane_shot(name, bearing, hd, dh, hi=1.5, ht=1.3, left=0, coll=0.0, face2=False):
    """A flat plane: the point at hd and dh from the station's mark."""
    S = (1000.0, 2000.0, 50.0)
    c = Circle(left, coll, 35.0, 30.0)
    across, up = hd, dh + ht - hi
    s, z = math.hypot(across, up), math.degrees(math.atan2(across, up)) if (across or up) else 90.0
    hz, v = c.foresight(bearing, z, face2)
    P = (S[0] + hd * math.cos(bearing * DEG), S[1] + hd * math.sin(bearing * DEG), S[2] + dh)
    return shot_row(name, 0, left, coll, 0, 0, 0, 0, S, hi, 35.0, c.backsight_reading(), (0, 0, 0), ht, 9,
                    (hz, v, s), P)


def sphere_shot(name, bearing, d0, slope_deg, cr, kset=0, sea=0, hi=1.5, ht=0.1):
    """On the sphere R: the point at sea-level arc d0 from the station, on a uniform slope. The
    plane point lies at the arc at the mean height (the arc at sea level with the sea-level
    correction) on the bearing, at its own height, or without the curvature and refraction
    correction at its height in the station's horizon, as the book asks then. The plane
    reduction takes the target height in the station's vertical: a short target keeps that
    within 0.05 mm at 3 km."""
    S = (1000.0, 2000.0, 100.0)
    H2 = S[2] + d0 * math.tan(slope_deg * DEG)
    theta = d0 / R
    # In the station's vertical plane, from the sphere's centre.
    ix, iy = 0.0, R + S[2] + hi
    tx, ty = (R + H2 + ht) * math.sin(theta), (R + H2 + ht) * math.cos(theta)
    s = math.hypot(tx - ix, ty - iy)
    z = math.atan2(tx - ix, ty - iy)
    if cr:
        z -= K[kset] * s / (2 * R)
    c = Circle(0, 0.0, 35.0, 30.0)
    hz, v = c.foresight(bearing, math.degrees(z), False)
    hd = d0 if sea else (R + (S[2] + H2) / 2) * theta
    # Without the correction the book asks for heights in the station's horizon.
    height = H2 if cr else S[2] + hi + s * math.cos(z) - ht
    P = (S[0] + hd * math.cos(bearing * DEG), S[1] + hd * math.sin(bearing * DEG), height)
    return shot_row(name, 0, 0, 0.0, cr, kset, sea, 0, S, hi, 35.0, c.backsight_reading(), (0, 0, 0), ht, 9,
                    (hz, v, s), P)


def plane_vector(name):
    S = (5000.0, 5000.0, 50.0)
    hs, ht, s, z, az = 1.8, 1.5, 150.0, 88.0, 30.0
    h = s * math.sin(z * DEG)
    T = (S[0] + h * math.cos(az * DEG), S[1] + h * math.sin(az * DEG), S[2] + hs + s * math.cos(z * DEG) - ht)
    return vector_row(name, 0, 0, S, hs, ht, s, z, az, T)


def gps_backsight(name, far_kind, calibrated, rotation=0.0, scale=1.0, tn=0.0, te=0.0):
    """A calculated back-bearing from a station to a GPS point: the point as the run writes it
    (the plane curvature from the origin, then the calibration's horizontal adjustment) is the
    backsight."""
    S = (1000.0, 2000.0, 50.0)
    G_raw = (1300.0, 2400.0, 60.0)
    G = list(G_raw)
    if calibrated:
        O = (1000.0, 2000.0, 0.0)
        d = math.dist(G, O)
        G[2] += d * math.sin(d / (2 * R))
        th = rotation / 3600.0 * DEG
        dn, de = G[0] - O[0], G[1] - O[1]
        G[0] = tn + O[0] + scale * (dn * math.cos(th) + de * math.sin(th))
        G[1] = te + O[1] + scale * (de * math.cos(th) - dn * math.sin(th))
    back = math.degrees(math.atan2(G[1] - S[1], G[0] - S[0])) % 360
    hi, ht, reading = 1.5, 1.3, 30.0
    bearing, hd, dh = 100.0, 250.0, 4.0
    z = math.degrees(math.atan2(hd, dh + ht - hi))
    s = math.hypot(hd, dh + ht - hi)
    hz = norm(bearing - back + reading)
    P = (S[0] + hd * math.cos(bearing * DEG), S[1] + hd * math.sin(bearing * DEG), S[2] + dh)
    return "gpsbkb %s %d %d %.6f %.9f %.6f %.6f %s %.4f %s %.6f %.4f %.12f %.12f %.9f %s" % (
        name, far_kind, calibrated, rotation, scale, tn, te, triple(S), hi, triple(G_raw), reading, ht, hz, z, s,
        triple(P))


# ---- grid cases -------------------------------------------------------------------------------

def grid_setup(arbitrary):
    S = (5762000.0, 568000.0, 10.0)
    lat, lon = utm_to_geo(S[0], S[1])
    return S, (lat, lon, S[2]), convergence(lat, lon)


def to_frame(point, arbitrary):
    if not arbitrary:
        return point
    sh = shift()
    return (point[0] + sh[0], point[1] + sh[1], point[2] + sh[2])


def grid_shot(name, true_bearing, h, up, cr=0, kind=9, arbitrary=0, calc=False, hi=1.5, ht=1.3, left=0, coll=0.0):
    """The prism at horizontal distance h and up from the instrument in the instrument's local
    east-north-up frame; the point is the prism's mark."""
    S, geo, gamma = grid_setup(arbitrary)
    I = (geo[0], geo[1], geo[2] + hi)
    T = from_enu((h * math.sin(true_bearing * DEG), h * math.cos(true_bearing * DEG), up), I)
    Pgeo = (T[0], T[1], T[2] - ht)
    n, e = geo_to_utm(Pgeo[0], Pgeo[1])
    P = (n, e, Pgeo[2])
    if calc:
        # The backsight point B: 400 m away at a true azimuth of 300 degrees from the mark.
        Bg = from_enu((400 * math.sin(300 * DEG), 400 * math.cos(300 * DEG), 3.0), geo)
        bn, be = geo_to_utm(Bg[0], Bg[1])
        B = (bn, be, Bg[2])
        e_b, n_b, _ = enu_of(tuple(Bg), geo)
        back = math.degrees(math.atan2(e_b, n_b)) - gamma
        bkb = -1.0
    else:
        B, back, bkb = (0, 0, 0), 35.0, 35.0
    c = Circle(left, coll, back, 30.0)
    if kind == 9:
        s = math.hypot(h, up)
        z = math.degrees(math.atan2(h, up))
        if cr:
            z -= math.degrees(K[0] * s / (2 * R))
        hz, v = c.foresight(true_bearing - gamma, z, False)
        values = (hz, v, s)
    else:
        # Mark to mark, in the station mark's frame.
        em, nm, um = enu_of(tuple(Pgeo), geo)
        hm = math.hypot(em, nm)
        grid_bearing = norm(math.degrees(math.atan2(em, nm)) - gamma)
        values = (grid_bearing, math.degrees(math.atan2(hm, um)), math.hypot(hm, um)) if kind == 255 else \
            (grid_bearing, hm, um)
    return shot_row(name, 1, left, coll, cr, 0, 0, arbitrary, to_frame(S, arbitrary), hi, bkb,
                    c.backsight_reading(), to_frame(B, arbitrary), ht, kind, values, to_frame(P, arbitrary))


def grid_vector(name, arbitrary=0):
    S, geo, _ = grid_setup(arbitrary)
    hs, ht, s, z, az = 1.8, 1.5, 1500.0, 89.0, 130.0
    A = (geo[0], geo[1], geo[2] + hs)
    h = s * math.sin(z * DEG)
    T = from_enu((h * math.sin(az * DEG), h * math.cos(az * DEG), s * math.cos(z * DEG)), A)
    n, e = geo_to_utm(T[0], T[1])
    return vector_row(name, 1, arbitrary, to_frame(S, arbitrary), hs, ht, s, z, az,
                      to_frame((n, e, T[2] - ht), arbitrary))


# ---- geodetic cases ---------------------------------------------------------------------------

GEO_STATION = (52.1, 4.3, 20.0)


def geodetic_shot(name, true_bearing, h, up, cr=1, hi=1.5, ht=1.3):
    w = local_to_wgs(*GEO_STATION)
    I = (w[0], w[1], w[2] + hi)
    T = from_enu((h * math.sin(true_bearing * DEG), h * math.cos(true_bearing * DEG), up), I)
    P = wgs_to_local(T[0], T[1], T[2] - ht)
    s = math.hypot(h, up)
    z = math.degrees(math.atan2(h, up))
    if cr:
        z -= math.degrees(K[0] * s / (2 * R))
    c = Circle(0, 0.0, 35.0, 30.0)
    hz, v = c.foresight(true_bearing, z, False)
    return shot_row(name, 2, 0, 0.0, cr, 0, 0, 0, GEO_STATION, hi, 35.0, c.backsight_reading(), (0, 0, 0), ht, 9,
                    (hz, v, s), P)


def geodetic_vector(name):
    hs, ht, s, z, az = 1.8, 1.5, 1500.0, 89.0, 130.0
    w = local_to_wgs(*GEO_STATION)
    A = (w[0], w[1], w[2] + hs)
    hh = s * math.sin(z * DEG)
    T = from_enu((hh * math.sin(az * DEG), hh * math.cos(az * DEG), s * math.cos(z * DEG)), A)
    return vector_row(name, 2, 0, GEO_STATION, hs, ht, s, z, az, wgs_to_local(T[0], T[1], T[2] - ht))


# ---- rows -------------------------------------------------------------------------------------

def triple(p):
    return "%.12f %.12f %.9f" % tuple(p)


def shot_row(name, mode, left, coll, cr, kset, sea, arbitrary, S, hi, bkb, reading, B, ht, kind, values, P):
    return "shot %s %d %d %.3f %d %d %d %d %s %.4f %.12f %.12f %s %.4f %d %.12f %.12f %.9f %s" % (
        name, mode, left, coll, cr, kset, sea, arbitrary, triple(S), hi, bkb, reading, triple(B), ht, kind,
        values[0], values[1], values[2], triple(P))


def vector_row(name, mode, arbitrary, S, hs, ht, s, z, az, T):
    return "vector %s %d %d %s %.4f %.4f %.6f %.9f %.9f %s" % (name, mode, arbitrary, triple(S), hs, ht, s, z, az,
                                                               triple(T))


def rows():
    yield plane_shot("plane-right", 100, 250, 4)
    yield plane_shot("plane-left", 100, 250, 4, left=1)
    yield plane_shot("plane-collimation-face1", 100, 250, 4, coll=25.6)
    yield plane_shot("plane-collimation-face2", 100, 250, 4, coll=25.6, face2=True)
    yield plane_shot("plane-left-collimation-face2", 200, 500, -6, left=1, coll=25.6, face2=True)
    yield plane_shot("plane-plumb-up", 0, 0, 11.5, ht=0)
    yield plane_shot("plane-plumb-down", 0, 0, -8.5, ht=0)
    yield plane_shot("plane-zero-length", 0, 0, 0.3, hi=1.5, ht=1.2)
    yield plane_shot("plane-level-marks", 100, 9.886859966642595, 0.0, hi=1.5, ht=0)
    for d in (100, 1000, 3000):
        yield sphere_shot("plane-cr-%d" % d, 70, d, 2, 1)
    yield sphere_shot("plane-cr-3000-k020", 70, 3000, 2, 1, kset=1)
    yield sphere_shot("plane-sealevel-cr-off-2000", 70, 2000, 5, 0, sea=1)
    yield sphere_shot("plane-sealevel-cr-on-2000", 70, 2000, 2, 1, sea=1)
    yield plane_vector("plane-vector")
    yield gps_backsight("plane-gps-backsight-gpos", 18, 0)
    yield gps_backsight("plane-gps-backsight-gstn", 15, 0)
    yield gps_backsight("plane-gps-backsight-calibrated", 18, 1, rotation=206.265, scale=1.0001, tn=10, te=-5)
    yield grid_shot("grid-typed-1000", 100, 1000, 5)
    yield grid_shot("grid-left-collimation-1000", 100, 1000, 5, left=1, coll=25.6)
    for d, name in ((100, "0100"), (845, "0845"), (3000, "3000")):
        yield grid_shot("grid-cr-" + name, 100, d, 8, cr=1)
    for kind, name in ((9, "obs"), (255, "obsmc"), (11, "red")):
        yield grid_shot("grid-same-" + name, 100, 1000, 5, kind=kind)
    yield grid_shot("grid-calculated-backsight", 100, 1000, 5, calc=True)
    yield grid_shot("grid-arbitrary-typed", 100, 1000, 5, arbitrary=1)
    yield grid_shot("grid-arbitrary-calculated", 100, 1000, 5, arbitrary=1, calc=True)
    yield grid_vector("grid-vector")
    yield grid_vector("grid-arbitrary-vector", arbitrary=1)
    for d in (100, 1000, 3000):
        yield geodetic_shot("geodetic-cr-%04d" % d, 100, d, 8)
    yield geodetic_vector("geodetic-vector")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "truegeometry-refs.txt")
    version = subprocess.run(["GeoConvert", "--version"], capture_output=True, text=True).stdout.split()[-1]
    cct = subprocess.run(["cct", "--version"], capture_output=True, text=True).stdout.splitlines()[0]
    with open(out, "w") as f:
        f.write("# make-truegeometry-refs.py: GeoConvert and CartConvert %s, %s\n" % (version, cct))
        for row in rows():
            f.write(row + "\n")


if __name__ == "__main__":
    main()
