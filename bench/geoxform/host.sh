#!/usr/bin/env bash
# The host half of the geoxform benchmark, run by tools/bench after the Wine program: the same
# million points through PROJ (Debian packages libproj-dev and proj-bin), first in process on
# arrays (proj_inprocess.c, built here against the PROJ library: what a program that calls PROJ
# gets), then through PROJ's cct tool, whose figure includes reading and writing its text. It
# prints every rate, the ratios of the kernels' rates to both, and the largest differences from
# PROJ's results, for the datum shift + UTM pipeline and for UTM alone.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bench=${TESSARUN_BUILD:?}/bench
points=$bench/geoxform-points.txt
[ -s "$points" ] && [ -s "$bench/geoxform-rate.txt" ] || { echo "geoxform: run the Wine half first" >&2; exit 1; }
command -v cct >/dev/null || { echo "geoxform: cct not installed (tools/bench installs proj-bin)" >&2; exit 1; }
[ -e /usr/include/proj.h ] || { echo "geoxform: libproj-dev not installed (tools/bench installs it)" >&2; exit 1; }

cc -O2 -o "$bench/proj_inprocess" "$here/proj_inprocess.c" -lproj -lm
read -r -d '' ours oursUtm <"$bench/geoxform-rate.txt" || true
rates=$("$bench/proj_inprocess" "$points" "$bench/geoxform-proj.txt" "$bench/geoxform-utm-proj.txt")
proj=$(sed -n 1p <<<"$rates")
projUtm=$(sed -n 2p <<<"$rates")

# The parameters of pipeline.h, as proj_inprocess.c spells them too.
pipeline="+proj=pipeline +step +proj=cart +ellps=WGS84
  +step +proj=helmert +convention=coordinate_frame +x=-89.5 +y=-93.8 +z=-123.1 +rx=0 +ry=0 +rz=-0.156 +s=-1.2
  +step +inv +proj=cart +ellps=intl +step +proj=utm +zone=31 +ellps=intl"
count=$(wc -l <"$points")
start=$(date +%s.%N)
cct -d 5 $pipeline <"$points" >"$bench/geoxform-cct.txt"
stop=$(date +%s.%N)

# The largest differences of two result files, in millimetres: position, then height.
largest() {
    paste "$1" "$2" | awk '{
        d = sqrt(($1 - $4) ^ 2 + ($2 - $5) ^ 2); h = ($3 - $6) < 0 ? $6 - $3 : $3 - $6
        if (d > worst) worst = d; if (h > worstH) worstH = h
    } END { printf "%.3f mm in position, %.3f mm in height", worst * 1000, worstH * 1000 }'
}

awk -v ours="$ours" -v oursUtm="$oursUtm" -v proj="$proj" -v projUtm="$projUtm" -v n="$count" \
    -v t0="$start" -v t1="$stop" 'BEGIN {
    cct = n / (t1 - t0)
    printf "PROJ in process:  %d points, datum shift + UTM, %.0f points/s (proj_trans_generic on arrays, warm)\n", n, proj
    printf "PROJ in process:  %d points, UTM alone, %.0f points/s\n", n, projUtm
    printf "PROJ cct:         %d points, datum shift + UTM, %.3f s, %.0f points/s (text in and out)\n", n, t1 - t0, cct
    printf "ratio geoxform/PROJ in process: %.2f (datum shift + UTM), %.2f (UTM alone)\n", ours / proj, oursUtm / projUtm
    printf "ratio geoxform/cct: %.2f\n", ours / cct
}'
echo "largest difference from PROJ in process, datum shift + UTM: $(largest "$bench/geoxform-ours.txt" "$bench/geoxform-proj.txt")"
echo "largest difference from PROJ in process, UTM alone: $(largest "$bench/geoxform-utm-ours.txt" "$bench/geoxform-utm-proj.txt")"
echo "largest difference from cct: $(largest "$bench/geoxform-ours.txt" "$bench/geoxform-cct.txt")"
