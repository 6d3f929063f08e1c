#!/bin/sh
# Regenerates geodetic-refs.txt: the target of a GPS vector from a station given on a local
# datum (International 1924, reached from WGS84 by a coordinate-frame Helmert transformation),
# worked by independent tools: PROJ's cct (Debian proj-bin) back to WGS84, GeographicLib's
# CartConvert (geographiclib-tools) reversed from the vector's local east, north and up at the
# station, and cct forward to the local datum. Rows:
#   geodetic lat lon h s zenith azimuth -> lat lon h   (degrees, metres; e = s sin z sin az,
#   n = s sin z cos az, u = s cos z from awk)
# Usage: make-geodetic-refs.sh [output]   (default: geodetic-refs.txt beside this script)
set -e
cd "$(dirname "$0")"
out=${1:-geodetic-refs.txt}
helmert="+proj=helmert +convention=coordinate_frame +exact +x=-87 +y=-98 +z=-121 +rx=0.5 +ry=-0.25 +rz=0.75 +s=1.5"
wgs84="+a=6378137 +rf=298.257223563"
intl="+a=6378388 +rf=297"

row() { # lat lon h s zenith azimuth
    station=$(echo "$2 $1 $3 0" | cct -d 12 +proj=pipeline +step +proj=cart $intl +step +inv $helmert \
        +step +inv +proj=cart $wgs84)
    set -- "$@" $station
    enu=$(echo "$4 $5 $6" | awk '{ d = atan2(0, -1) / 180; h = $1 * sin($2 * d)
        printf "%.12f %.12f %.12f\n", h * sin($3 * d), h * cos($3 * d), $1 * cos($2 * d) }')
    target=$(echo "$enu" | CartConvert -l "$8" "$7" "$9" -r -p 10)
    set -- "$@" $target
    echo "${12} ${11} ${13} 0" | cct -d 10 +proj=pipeline +step +proj=cart $wgs84 +step $helmert \
        +step +inv +proj=cart $intl | awk -v row="geodetic $1 $2 $3 $4 $5 $6" '{ print row, $2, $1, $3 }'
}

{
    echo "# $(cct --version 2>&1 | head -n1); CartConvert $(CartConvert --version 2>&1 | sed 's/.*version //')"
    echo "# cct -d 12 +proj=pipeline +step +proj=cart $intl +step +inv $helmert +step +inv +proj=cart $wgs84;"
    echo "#   echo \"e n u\" | CartConvert -l lat lon h -r -p 10; cct -d 10 (the same pipeline forward)"
    row 52.1 4.3 20 150 88 30
    row 48.5 2.2 120 5000 92 200
    row 43.6 1.4 35 20000 90 95
} >"$out"
