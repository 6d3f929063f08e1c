#!/usr/bin/env bash
# The host half of the geoxform benchmark, run by tools/bench after the Wine program: the same
# million points through PROJ's cct (Debian package proj-bin) with the equivalent pipeline,
# both rates, their ratio and the largest difference between the two results.
# cct's rate includes reading and writing its text; the kernels' rate is the arithmetic alone.
set -euo pipefail
bench=${TESSARUN_BUILD:?}/bench
points=$bench/geoxform-points.txt
[ -s "$points" ] && [ -s "$bench/geoxform-rate.txt" ] || { echo "geoxform: run the Wine half first" >&2; exit 1; }
command -v cct >/dev/null || { echo "geoxform: cct not installed (tools/bench installs proj-bin)" >&2; exit 1; }

# The parameters of pipeline.h.
pipeline="+proj=pipeline +step +proj=cart +ellps=WGS84
  +step +proj=helmert +convention=coordinate_frame +x=-89.5 +y=-93.8 +z=-123.1 +rx=0 +ry=0 +rz=-0.156 +s=-1.2
  +step +inv +proj=cart +ellps=intl +step +proj=utm +zone=31 +ellps=intl"
count=$(wc -l <"$points")
start=$(date +%s.%N)
cct -d 5 $pipeline <"$points" >"$bench/geoxform-cct.txt"
stop=$(date +%s.%N)

awk -v ours="$(cat "$bench/geoxform-rate.txt")" -v n="$count" -v t0="$start" -v t1="$stop" 'BEGIN {
    cct = n / (t1 - t0)
    printf "PROJ cct:         %d points, same pipeline, %.3f s, %.0f points/s (text in and out)\n", n, t1 - t0, cct
    printf "ratio geoxform/cct: %.2f\n", ours / cct
}'
paste "$bench/geoxform-ours.txt" "$bench/geoxform-cct.txt" | awk '{
    d = sqrt(($1 - $4) ^ 2 + ($2 - $5) ^ 2); h = ($3 - $6) < 0 ? $6 - $3 : $3 - $6
    if (d > worst) worst = d; if (h > worstH) worstH = h
} END { printf "largest difference from cct: %.3f mm in position, %.3f mm in height\n", worst * 1000, worstH * 1000 }'
