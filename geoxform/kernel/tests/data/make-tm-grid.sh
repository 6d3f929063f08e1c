#!/bin/sh
# Regenerates tm-grid-wgs84.txt: exact transverse Mercator figures of GeographicLib
# (Debian package geographiclib-tools) on WGS84 with k0 0.9996 and central meridian 9° E, for
# latitudes 0° to 80° every 5° and longitudes within 4° of the central meridian, plus points
# whose longitude lies across ±180° from the central meridian (central meridian 177° W).
# Columns: latitude and longitude of the point (degrees), central meridian (degrees), x and y
# (metres, no false easting or northing). Run it once; the test reads the stored file.
set -e
cd "$(dirname "$0")"
out=tm-grid-wgs84.txt
{
    echo "# GeographicLib $(TransverseMercatorProj --version 2>&1 | head -n1 | sed 's/^[^0-9]*//')"
    echo "# TransverseMercatorProj -l <lon0> -k 0.9996 -p 6 (exact), input \"lat lon\", WGS84"
    echo "# lat lon lon0 x y"
    for lat in $(seq 0 5 80); do
        for lon in $(seq 5 1 13); do
            echo "$lat $lon" | TransverseMercatorProj -l 9 -k 0.9996 -p 6 |
                awk -v lat="$lat" -v lon="$lon" '{ print lat, lon, 9, $1, $2 }'
        done
    done
    for point in "50 179" "-33.5 179.5" "10 -179" "65 180"; do
        echo "$point" | TransverseMercatorProj -l -177 -k 0.9996 -p 6 |
            awk -v p="$point" '{ print p, -177, $1, $2 }'
    done
} >"$out"
