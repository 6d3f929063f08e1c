#!/bin/sh
# Regenerates topocentric-cct.txt: east, north and up of points around an origin at 52° N 5° E
# on WGS84, from PROJ's cct (Debian package proj-bin) with its topocentric conversion. Columns:
# latitude, longitude (degrees), ellipsoidal height, east, north, up (metres). Run it once; the
# test reads the stored file.
set -e
cd "$(dirname "$0")"
out=topocentric-cct.txt
pipeline="+proj=pipeline +step +proj=cart +ellps=WGS84 +step +proj=topocentric +ellps=WGS84 +lat_0=52 +lon_0=5 +h_0=0"
{
    echo "# $(cct --version 2>&1 | head -n1)"
    echo "# cct -d 6 $pipeline, input \"lon lat h 0\""
    echo "# lat lon h east north up"
    for point in "52 5 0" "52 5 250.5" "52.01 5.01 100" "51.9 4.8 -30" "52.3 5.4 12" "51.5 6.2 800" "53 3.5 0"; do
        set -- $point
        echo "$2 $1 $3 0" | cct -d 6 $pipeline | awk -v lat="$1" -v lon="$2" -v h="$3" '{ print lat, lon, h, $1, $2, $3 }'
    done
} >"$out"
