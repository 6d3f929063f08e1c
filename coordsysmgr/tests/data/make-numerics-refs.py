#!/usr/bin/python3
# Regenerates the reference tables of the matrix and calibration tests with numpy (Debian
# package python3-numpy), independently of the C++ code: numpy.linalg.inv/solve for the
# matrices and numpy.linalg.lstsq on the linear forms of the two calibration models. Run it
# once; the tests read the stored files.
#
#   lud-spd7.txt            a seeded 7 x 7 symmetric positive-definite A (rows 1-7), its inverse
#                           (rows 8-14), a right-hand side b with two leading zeros (row 15) and
#                           x = A^-1 b (row 16)
#   horizontal-points.txt   case, source east, source north, destination east, destination north
#   horizontal-params.txt   case, E0, N0, k, theta (rad), tE, tN: the least-squares similarity
#                           east' - E0 = a.E' - b.N' + tE, north' - N0 = b.E' + a.N' + tN with
#                           a = k cos theta, b = k sin theta
#   vertical-points.txt     case, source east, source north, source elevation, destination elevation
#   vertical-params.txt     case, E0, N0, C, SE, SN: the least-squares plane
#                           dz = SE.E' + SN.N' + C
import math
import os

import numpy as np

os.chdir(os.path.dirname(os.path.abspath(__file__)))
rng = np.random.default_rng(97)
header = "# made by make-numerics-refs.py with numpy %s\n" % np.__version__


def row(values):
    return " ".join("%.17g" % v for v in values) + "\n"


def write_spd():
    m = rng.uniform(-1.0, 1.0, (7, 7))
    a = m @ m.T + 7.0 * np.eye(7)
    b = np.concatenate(([0.0, 0.0], rng.uniform(-5.0, 5.0, 5)))
    with open("lud-spd7.txt", "w") as out:
        out.write(header + "# rows 1-7 A, rows 8-14 inverse(A), row 15 b, row 16 solve(A, b)\n")
        for r in a:
            out.write(row(r))
        for r in np.linalg.inv(a):
            out.write(row(r))
        out.write(row(b))
        out.write(row(np.linalg.solve(a, b)))


def similarity(source, k, theta, te, tn, e0, n0, noise):
    c, s = math.cos(theta), math.sin(theta)
    dest = []
    for e, n in source:
        de, dn = e - e0, n - n0
        dest.append((k * (de * c - dn * s) + te + e0 + rng.uniform(-noise, noise),
                     k * (dn * c + de * s) + tn + n0 + rng.uniform(-noise, noise)))
    return dest


def horizontal_solution(source, dest, e0, n0):
    rows, rhs = [], []
    for (e, n), (de, dn) in zip(source, dest):
        rows.append([e - e0, -(n - n0), 1.0, 0.0])
        rhs.append(de - e0)
        rows.append([n - n0, e - e0, 0.0, 1.0])
        rhs.append(dn - n0)
    a, b, te, tn = np.linalg.lstsq(np.array(rows), np.array(rhs), rcond=None)[0]
    return [e0, n0, math.hypot(a, b), math.atan2(b, a), te, tn]


def write_horizontal():
    cases = []
    five = [(1012.5, 2210.0), (1480.25, 1995.5), (860.0, 1630.75), (1215.0, 1800.0), (1390.5, 2405.25)]
    cases.append((five, similarity(five, 1.00015, 0.0123, 12.3, -45.6, 1000.0, 2000.0, 0.002), 1000.0, 2000.0))
    eight = [(500000.0 + 731.0 * math.cos(i * 0.9), 4100000.0 + 517.0 * math.sin(i * 1.3)) for i in range(8)]
    cases.append((eight, similarity(eight, 0.99987, -0.35, -3.25, 7.5, 500100.0, 4100050.0, 0.002),
                  500100.0, 4100050.0))
    three = [(100.0, 200.0), (350.0, 180.0), (220.0, 410.0)]
    cases.append((three, similarity(three, 1.0, 0.0, 10.0, 20.0, 0.0, 0.0, 0.0), 0.0, 0.0))
    two = [(5000.0, 8000.0), (5200.0, 8150.0)]
    cases.append((two, [(5003.0, 7999.0), (5198.5, 8156.25)], 5000.0, 8000.0))
    about_first = [(300.0, 400.0), (420.0, 395.0), (310.0, 520.0), (380.0, 480.0)]
    cases.append((about_first, similarity(about_first, 1.0, 0.2, 0.0, 0.0, 300.0, 400.0, 0.0), 300.0, 400.0))
    with open("horizontal-points.txt", "w") as points, open("horizontal-params.txt", "w") as params:
        points.write(header + "# case, source east, source north, destination east, destination north\n")
        params.write(header + "# case, E0, N0, k, theta (rad), tE, tN of the least-squares similarity\n")
        for number, (source, dest, e0, n0) in enumerate(cases, 1):
            for s, d in zip(source, dest):
                points.write(row([number, s[0], s[1], d[0], d[1]]))
            params.write(row([number] + horizontal_solution(source, dest, e0, n0)))


def write_vertical():
    cases = []
    pts = [(1000.0, 2000.0, 50.0), (1300.0, 2100.0, 52.5), (1150.0, 1800.0, 48.0), (900.0, 2250.0, 55.0),
           (1250.0, 2300.0, 51.0)]
    dz = [0.0123 + 2.0e-5 * (e - 1100.0) - 3.5e-5 * (n - 2050.0) + rng.uniform(-0.003, 0.003) for e, n, _ in pts]
    cases.append((pts, [p[2] + d for p, d in zip(pts, dz)], 1100.0, 2050.0))
    three = [(10.0, 10.0, 5.0), (110.0, 15.0, 6.0), (40.0, 90.0, 7.0)]
    cases.append((three, [5.0, 6.0, 7.0], 0.0, 0.0))
    with open("vertical-points.txt", "w") as points, open("vertical-params.txt", "w") as params:
        points.write(header + "# case, source east, source north, source elevation, destination elevation\n")
        params.write(header + "# case, E0, N0, C, SE, SN of the least-squares plane\n")
        for number, (source, dest, e0, n0) in enumerate(cases, 1):
            rows = [[e - e0, n - n0, 1.0] for e, n, _ in source]
            rhs = [d - s[2] for s, d in zip(source, dest)]
            se, sn, c = np.linalg.lstsq(np.array(rows), np.array(rhs), rcond=None)[0]
            for s, d in zip(source, dest):
                points.write(row([number, s[0], s[1], s[2], d]))
            params.write(row([number, e0, n0, c, se, sn]))


write_spd()
write_horizontal()
write_vertical()
