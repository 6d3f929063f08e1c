#!/bin/sh
# Regenerates zone55-refs.txt: grid coordinates of geodetic points in the transformation of
# zone55.xfm (transverse Mercator, central meridian 147 E, scale 0.9996, false easting 500 km,
# false northing 10 000 km, WGS84), worked by PROJ's cct. Rows:
#   longitude latitude height (degrees, metres) -> easting northing elevation (metres)
# Usage: make-zone55-refs.sh [output]   (default: zone55-refs.txt beside this script)
set -e
cd "$(dirname "$0")"
out=${1:-zone55-refs.txt}
{
    echo "# $(cct --version 2>&1 | head -1)"
    echo "# cct -d 4 +proj=utm +zone=55 +south +ellps=WGS84"
    printf '%s\n' "147.5 -33.8 25" "146.25 -37.5 112.5" |
        while read -r lon lat h; do
            echo "$lon $lat $h 0" | cct -d 4 +proj=utm +zone=55 +south +ellps=WGS84 |
                awk -v p="$lon $lat $h" '{ print p, $1, $2, $3 }'
        done
} >"$out"
