#!/bin/sh
# Regenerates inverse-refs.txt: the azimuth and horizontal distance between two points given in
# UTM zone 31 north (WGS84), from GeographicLib alone (Debian geographiclib-tools): GeoConvert
# from grid to geodetic, CartConvert -l at A for B's local east and north (azimuth
# atan2(east, north) in [0, 2 pi), by awk), CartConvert for both points' geocentric figures
# (horizontal distance sqrt(chord^2 - dh^2), by awk), and GeoConvert -c for the meridian
# convergence at A (the grid bearing is the azimuth less the convergence, in [0, 2 pi)). Rows:
#   inverse NA EA hA NB EB hB -> azimuth (radians) horizontal distance (m) dh (m) grid bearing (radians)
# Usage: make-inverse-refs.sh [output]   (default: inverse-refs.txt beside this script)
set -e
cd "$(dirname "$0")"
out=${1:-inverse-refs.txt}

row() { # NA EA hA NB EB hB
    a=$(echo "31n $2 $1" | GeoConvert -p 12)
    b=$(echo "31n $5 $4" | GeoConvert -p 12)
    local=$(echo "$b $6" | CartConvert -l $a "$3" -p 9)
    xa=$(echo "$a $3" | CartConvert -p 9)
    xb=$(echo "$b $6" | CartConvert -p 9)
    gamma=$(echo "$a" | GeoConvert -c -z 31n -p 12 | awk '{ print $1 }')
    echo "$local $xa $xb $3 $6 $gamma" | awk -v row="inverse $*" '{
        pi = atan2(0, -1); az = atan2($1, $2); if (az < 0) az += 2 * pi
        dx = $7 - $4; dy = $8 - $5; dz = $9 - $6; dh = $11 - $10
        grid = az - $12 * pi / 180; if (grid < 0) grid += 2 * pi; if (grid >= 2 * pi) grid -= 2 * pi
        printf "%s %.12f %.6f %.6f %.12f\n", row, az, sqrt(dx * dx + dy * dy + dz * dz - dh * dh), dh, grid }'
}

{
    echo "# GeoConvert $(GeoConvert --version 2>&1 | sed 's/.*version //'); CartConvert $(CartConvert --version 2>&1 | sed 's/.*version //')"
    echo "# echo \"31n E N\" | GeoConvert -p 12; echo \"latB lonB hB\" | CartConvert -l latA lonA hA -p 9;"
    echo "#   echo \"lat lon h\" | CartConvert -p 9 for each point; echo \"latA lonA\" | GeoConvert -c -z 31n -p 12"
    row 5762000 568000 10 5762500 568300 25
    row 5500000 420000 250 5490000 410000 100
    row 5900000 700000 0 5905000 680000 5
    row 5300000 500000 1500 5299000 501500 1400
} >"$out"
