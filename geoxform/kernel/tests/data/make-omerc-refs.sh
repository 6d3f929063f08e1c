#!/bin/sh
# Regenerates omerc-cct.txt: Hotine oblique Mercator figures of PROJ's cct (Debian package
# proj-bin), variant A (false origin at the natural origin, +no_uoff) with the rectified grid
# angle equal to the azimuth of the initial line (no +gamma), on the Everest 1830 ellipsoid of
# the Timbalai 1948 / RSO Borneo example of EPSG Guidance Note 7-2, for a centre at 4° N and the
# same centre mirrored to 4° S. Columns: centre latitude (degrees), latitude and longitude of the
# point (degrees), easting and northing (metres). Run it once; the test reads the stored file.
set -e
cd "$(dirname "$0")"
out=omerc-cct.txt
omerc="+proj=omerc +lonc=115 +alpha=53.315820472222 +k=0.99984 +x_0=0 +y_0=0 +no_uoff +a=6377298.556 +rf=300.8017"
{
    echo "# $(cct --version 2>&1 | head -n1)"
    echo "# cct -d 5 $omerc +lat_0=<centre latitude>, input \"lon lat 0 0\""
    echo "# centreLat lat lon E N"
    for sign in 1 -1; do
        for point in "5.387253583 115.805505444" "4 115" "2 113" "6 117" "8.5 119.5" "1 116.5"; do
            set -- $point
            lat=$(echo "$sign * $1" | bc -l)
            echo "$2 $lat 0 0" | cct -d 5 $omerc +lat_0=$((4 * sign)) |
                awk -v c=$((4 * sign)) -v lat="$lat" -v lon="$2" '{ print c, lat, lon, $1, $2 }'
        done
    done
} >"$out"
