#!/bin/sh
# Regenerates xfconvert-refs.txt, the reference figures of the conversions' tests, from
# independent tools: GeographicLib's CartConvert (Debian geographiclib-tools) for the polar
# point on WGS84 (local east, north, up at the station, reversed to geodetic) and for
# earth-centred to geodetic; PROJ's cct (Debian proj-bin) for a [datum 0x1401, UTM 31] sequence.
# Rows:
#   polar lat lon h hi ht s zenith azimuth -> lat lon h   (degrees, metres; the vector's
#         components e = s sin z sin az, n = s sin z cos az, u = s cos z from awk)
#   xyz X Y Z -> lat lon h
#   convert lat lon h (type 1) -> lat lon h (type 2) -> easting northing h (type 3)
#   bearing lat lon h -> gamma   (degrees: GeoConvert's meridian convergence of UTM zone 31 on
#         WGS84, the bearing of grid north clockwise from true north)
# Usage: make-xfconvert-refs.sh [output]   (default: xfconvert-refs.txt beside this script)
set -e
cd "$(dirname "$0")"
out=${1:-xfconvert-refs.txt}
datum="+proj=helmert +convention=coordinate_frame +exact +x=-87 +y=-98 +z=-121 +rx=0.5 +ry=-0.25 +rz=0.75 +s=1.5"
wgs84="+a=6378137 +rf=298.257223563"
intl="+a=6378388 +rf=297"

polar() { # lat lon h hi ht s zenith azimuth
    enu=$(echo "$6 $7 $8" | awk '{ d = atan2(0, -1) / 180; h = $1 * sin($2 * d)
        printf "%.12f %.12f %.12f\n", h * sin($3 * d), h * cos($3 * d), $1 * cos($2 * d) }')
    up=$(echo "$3 $4" | awk '{ printf "%.6f", $1 + $2 }')
    echo "$enu" | CartConvert -l "$1" "$2" "$up" -r -p 9 |
        awk -v row="polar $*" -v ht="$5" '{ printf "%s %.14f %.14f %.9f\n", row, $1, $2, $3 - ht }'
}

{
    echo "# $(cct --version 2>&1 | head -n1); CartConvert $(CartConvert --version 2>&1 | sed 's/.*version //')"
    echo "# polar: echo \"e n u\" | CartConvert -l lat lon h+hi -r -p 9, height - ht"
    echo "# xyz: echo \"X Y Z\" | CartConvert -r -p 9"
    echo "# convert: echo \"lon lat h 0\" | cct -d 10 +proj=pipeline +step +proj=cart $wgs84 +step $datum"
    echo "#   +step +inv +proj=cart $intl (type 2), then cct -d 6 +proj=utm +zone=31 $intl (type 3)"
    echo "# bearing: echo \"lat lon\" | GeoConvert -c -z 31n -p 9"
    polar -80 -179.9 25 1.5 1.3 10 60 30
    polar -45 170 100 1.6 2.0 1000 95 120
    polar 0 179.999 0 0 0 20000 91 80
    polar 30 -179.999 500 1.5 1.5 20000 89 280
    polar 52 5 10 1.55 1.3 150 120 210
    polar 80 60 2000 0 0 20000 100 300
    polar 65 -20 0 1.5 0 5000 75 355
    for p in "-4000000 0 4900000" "0.5 0.3 6356852.3" "-0.6 0.2 -6356752.8" "15000000 10000000 11180339.887" \
        "4510731.5 4510731.5 0" "-3194419.1 -3194419.1 4487348.4"; do
        echo "$p" | CartConvert -r -p 9 | awk -v row="xyz $p" '{ print row, $1, $2, $3 }'
    done
    for p in "52.1 4.3 0" "48.5 2.2 120" "43.6 1.4 35" "50.8 6.1 500"; do
        set -- $p
        local=$(echo "$2 $1 $3 0" | cct -d 10 +proj=pipeline +step +proj=cart $wgs84 +step $datum +step +inv +proj=cart $intl)
        set -- $p $local
        grid=$(echo "$4 $5 $6 0" | cct -d 6 +proj=utm +zone=31 $intl)
        set -- $p $local $grid
        echo "convert $1 $2 $3 $5 $4 $6 $8 $9 $6"
    done
    for p in "52 4.5 10" "52 3 0" "45.5 -1.2 200" "60 8.9 1500" "-33.9 1.7 0"; do
        set -- $p
        echo "$1 $2" | GeoConvert -c -z 31n -p 9 | awk -v row="bearing $p" '{ printf "%s %.12f\n", row, $1 }'
    done
} >"$out"
