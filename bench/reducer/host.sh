#!/usr/bin/env bash
# The host half of the reducer benchmark: recomputes every shot of both books in Python from
# the observations alone (mark to mark with instrument 1.5 m and target 1.3 m, orientation by
# the back-bearing of 10 degrees, polar point from the station) and prints the largest
# difference from the reducer's points.
set -euo pipefail
bench=${TESSARUN_BUILD:?}/bench
for size in 10000 100000; do
    python3 - "$bench/reducer-$size-shots.txt" "$bench/reducer-$size-points.txt" "$size" <<'PY'
import math, sys
shots, points, size = sys.argv[1], sys.argv[2], sys.argv[3]
got = {}
for line in open(points):
    name, n, e, h = line.split()
    got[name] = (float(n), float(e), float(h))
worst, missing = 0.0, 0
for line in open(shots):
    name, k, hz, v, s = line.split()
    hz, v, s, k = float(hz), float(v), float(s), int(k)
    f = 1.5 + s * math.cos(v) - 1.3
    z = math.atan2(s * math.sin(v), f)
    s2 = s * math.sin(v) / math.sin(z)
    az = hz + math.radians(10)
    want = (1000.0 * k + s2 * math.sin(z) * math.cos(az), 5000 + s2 * math.sin(z) * math.sin(az), 100 + s2 * math.cos(z))
    if name not in got:
        missing += 1
        continue
    worst = max(worst, max(abs(a - b) for a, b in zip(want, got[name])))
print("%s observations: largest difference from the Python recomputation %.3f mm, %d points missing" % (size, worst * 1000, missing))
PY
done
