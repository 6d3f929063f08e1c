#!/bin/sh
# Regenerates road-grid-refs.txt: the targets of GPS vectors from a station given in UTM zone 55
# south (WGS84), worked by PROJ's cct alone (Debian proj-bin): the station's grid position,
# raised by its antenna height, to geodetic (inverse UTM); the vector's local east, north and up
# at that point (e = s sin z sin az, n = s sin z cos az, u = s cos z, from awk) through the
# inverse topocentric and inverse geocentric conversions to geodetic, and on to the zone's grid;
# the target antenna height taken off. Rows:
#   target N E h hi ht s zenith azimuth -> N E h   (metres, degrees; the target names the row)
# road.vqx holds the same station and vectors.
# Usage: make-road-grid-refs.sh [output]   (default: road-grid-refs.txt beside this script)
set -e
cd "$(dirname "$0")"
out=${1:-road-grid-refs.txt}
utm="+proj=utm +zone=55 +south +ellps=WGS84"

row() { # target N E h hi ht s zenith azimuth
    up=$(echo "$4 $5" | awk '{ printf "%.6f", $1 + $2 }')
    set -- "$@" $(echo "$3 $2 $up 0" | cct -d 12 -I $utm)
    enu=$(echo "$7 $8 $9" | awk '{ d = atan2(0, -1) / 180; h = $1 * sin($2 * d)
        printf "%.12f %.12f %.12f\n", h * sin($3 * d), h * cos($3 * d), $1 * cos($2 * d) }')
    echo "$enu 0" |
        cct -d 6 +proj=pipeline +step +inv +proj=topocentric +ellps=WGS84 +lon_0=${10} +lat_0=${11} +h_0=${12} \
            +step +inv +proj=cart +ellps=WGS84 +step $utm |
        awk -v row="$1 $2 $3 $4 $5 $6 $7 $8 $9" -v ht="$6" '{ printf "%s %.4f %.4f %.4f\n", row, $2, $1, $3 - ht }'
}

{
    echo "# $(cct --version 2>&1 | head -1)"
    echo "# echo \"E N h+hi 0\" | cct -I $utm; echo \"e n u 0\" | cct +proj=pipeline +step +inv"
    echo "#   +proj=topocentric +ellps=WGS84 +lon_0 +lat_0 +h_0 +step +inv +proj=cart +ellps=WGS84 +step $utm; h - ht"
    row T1 6259906.923 546282.074 25.000 1.800 1.600 150 88 30
    row T2 6259906.923 546282.074 25.000 1.800 2.000 1200 91.5 200
} >"$out"
