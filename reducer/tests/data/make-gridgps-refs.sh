#!/bin/sh
# Regenerates gridgps-refs.txt: the target of a GPS vector from a station given in UTM zone 31
# north (WGS84), worked by GeographicLib alone (Debian geographiclib-tools): GeoConvert from
# the station's grid position to geodetic, CartConvert reversed from the vector's local east,
# north and up at the station (raised by the station antenna height) to geodetic, the target
# antenna height taken off, and GeoConvert to the zone's grid. Rows:
#   gridgps N E h hi ht s zenith azimuth -> N E h   (metres, degrees; e = s sin z sin az,
#   n = s sin z cos az, u = s cos z from awk)
# Usage: make-gridgps-refs.sh [output]   (default: gridgps-refs.txt beside this script)
set -e
cd "$(dirname "$0")"
out=${1:-gridgps-refs.txt}

row() { # N E h hi ht s zenith azimuth
    station=$(echo "31n $2 $1" | GeoConvert -p 9)
    enu=$(echo "$6 $7 $8" | awk '{ d = atan2(0, -1) / 180; h = $1 * sin($2 * d)
        printf "%.12f %.12f %.12f\n", h * sin($3 * d), h * cos($3 * d), $1 * cos($2 * d) }')
    up=$(echo "$3 $4" | awk '{ printf "%.6f", $1 + $2 }')
    target=$(echo "$enu" | CartConvert -l $station "$up" -r -p 9)
    set -- "$@" $target
    height=$(echo "${11} $5" | awk '{ printf "%.9f", $1 - $2 }')
    echo "$9 ${10}" | GeoConvert -u -z 31n -p 6 |
        awk -v row="gridgps $1 $2 $3 $4 $5 $6 $7 $8" -v h="$height" '{ print row, $3, $2, h }'
}

{
    echo "# GeoConvert $(GeoConvert --version 2>&1 | sed 's/.*version //'); CartConvert $(CartConvert --version 2>&1 | sed 's/.*version //')"
    echo "# echo \"31n E N\" | GeoConvert -p 9; echo \"e n u\" | CartConvert -l lat lon h+hi -r -p 9;"
    echo "#   echo \"lat lon\" | GeoConvert -u -z 31n -p 6; height - ht"
    row 5762000 568000 10 1.8 1.6 150 88 30
    row 5500000 420000 250 2.0 1.5 5000 92 200
    row 5900000 700000 0 1.5 1.5 20000 90 95
    row 5300000 500000 1500 1.6 2.1 800 60 315
} >"$out"
