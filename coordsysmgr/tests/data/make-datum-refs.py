#!/usr/bin/python3
# Regenerates the reference tables of the seven-parameter tests with numpy (Debian package
# python3-numpy), independently of the C++ code: points on WGS84 from the closed geodetic to
# earth-centred formula, moved by the coordinate-frame similarity X' = T + (1 + dS)·R·X of EPSG
# Guidance Note 7-2 (R = R3(rZ)·R2(rY)·R1(rX)), and for each set the closed-form absolute
# orientation by unit quaternions (Horn 1987, numpy.linalg.eigh) on the same points. Run it
# once; the tests read the stored files.
#
#   datum-points.txt   set, source X Y Z, destination X Y Z (metres)
#   datum-params.txt   set, tX tY tZ (m), rX rY rZ (arc-seconds), dS (ppm) used to make the
#                      points, then the same seven of the quaternion solution
# Sets 1 and 2 are exact (set 1 with the parameters of the Guidance Note's coordinate-frame
# example, WGS 72 to WGS 84); set 3 has seeded noise of +-5 mm on the destination coordinates.
import math
import os

import numpy as np

os.chdir(os.path.dirname(os.path.abspath(__file__)))
rng = np.random.default_rng(98)
ARCSEC = math.pi / (180.0 * 3600.0)
A, F = 6378137.0, 1.0 / 298.257223563


def geocentric(lat_deg, lon_deg, h):
    lat, lon = math.radians(lat_deg), math.radians(lon_deg)
    e2 = F * (2.0 - F)
    n = A / math.sqrt(1.0 - e2 * math.sin(lat) ** 2)
    return np.array([(n + h) * math.cos(lat) * math.cos(lon), (n + h) * math.cos(lat) * math.sin(lon),
                     ((1.0 - e2) * n + h) * math.sin(lat)])


def rotation(rx, ry, rz):
    def r1(a):
        return np.array([[1, 0, 0], [0, math.cos(a), math.sin(a)], [0, -math.sin(a), math.cos(a)]])

    def r2(a):
        return np.array([[math.cos(a), 0, -math.sin(a)], [0, 1, 0], [math.sin(a), 0, math.cos(a)]])

    def r3(a):
        return np.array([[math.cos(a), math.sin(a), 0], [-math.sin(a), math.cos(a), 0], [0, 0, 1]])

    return r3(rz) @ r2(ry) @ r1(rx)


def horn(source, dest):
    ms, md = source.mean(axis=0), dest.mean(axis=0)
    a, b = source - ms, dest - md
    m = a.T @ b
    sxx, sxy, sxz = m[0]
    syx, syy, syz = m[1]
    szx, szy, szz = m[2]
    n = np.array([[sxx + syy + szz, syz - szy, szx - sxz, sxy - syx],
                  [syz - szy, sxx - syy - szz, sxy + syx, szx + sxz],
                  [szx - sxz, sxy + syx, -sxx + syy - szz, syz + szy],
                  [sxy - syx, szx + sxz, syz + szy, -sxx - syy + szz]])
    values, vectors = np.linalg.eigh(n)
    q0, qx, qy, qz = vectors[:, np.argmax(values)]
    r = np.array([[q0 * q0 + qx * qx - qy * qy - qz * qz, 2 * (qx * qy - q0 * qz), 2 * (qx * qz + q0 * qy)],
                  [2 * (qy * qx + q0 * qz), q0 * q0 - qx * qx + qy * qy - qz * qz, 2 * (qy * qz - q0 * qx)],
                  [2 * (qz * qx - q0 * qy), 2 * (qz * qy + q0 * qx), q0 * q0 - qx * qx - qy * qy + qz * qz]])
    s = np.sum(b * (a @ r.T)) / np.sum(a * a)
    t = md - s * r @ ms
    # R = R3(rZ)·R2(rY)·R1(rX): R[2,0] = sin rY, R[2,1] = -sin rX cos rY, R[1,0] = -cos rY sin rZ
    ry = math.asin(r[2, 0])
    rx = math.atan2(-r[2, 1], r[2, 2])
    rz = math.atan2(-r[1, 0], r[0, 0])
    return [t[0], t[1], t[2], rx / ARCSEC, ry / ARCSEC, rz / ARCSEC, (s - 1.0) * 1e6]


def points(count, lat0, lon0, spread):
    return [geocentric(lat0 + rng.uniform(-spread, spread), lon0 + rng.uniform(-spread, spread),
                       rng.uniform(-50.0, 900.0)) for _ in range(count)]


sets = [
    ([0.0, 0.0, 4.5, 0.0, 0.0, -0.554, 0.219], points(5, 55.0, 4.0, 1.5), 0.0),
    ([-87.25, 98.5, -121.75, -2.5, 1.25, 3.75, 5.0], points(7, 47.0, 11.0, 2.0), 0.0),
    ([412.5, -36.0, 250.25, 4.5, -6.25, 1.5, -3.5], points(8, -33.0, 151.0, 1.0), 0.005),
]
with open("datum-points.txt", "w") as pts, open("datum-params.txt", "w") as params:
    header = "# made by make-datum-refs.py with numpy %s\n" % np.__version__
    pts.write(header + "# set, source X Y Z, destination X Y Z (m)\n")
    params.write(header + "# set, tX tY tZ (m) rX rY rZ (\") dS (ppm) used, then the quaternion solution\n")
    for number, (p, source, noise) in enumerate(sets, 1):
        r = rotation(p[3] * ARCSEC, p[4] * ARCSEC, p[5] * ARCSEC)
        t = np.array(p[:3])
        dest = [t + (1.0 + p[6] * 1e-6) * r @ x + rng.uniform(-noise, noise, 3) for x in source]
        for x, y in zip(source, dest):
            pts.write(" ".join("%.17g" % v for v in [number, *x, *y]) + "\n")
        solution = horn(np.array(source), np.array(dest))
        params.write(" ".join("%.17g" % v for v in [number, *p, *solution]) + "\n")
