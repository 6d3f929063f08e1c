#!/bin/sh
# Regenerates xfchain-refs.txt, the reference figures of the transformation chain's tests, from
# independent tools: GeographicLib's GeoConvert (Debian geographiclib-tools) for UTM, PROJ's
# cct (Debian proj-bin) for the other projections and for the datum shifts. Columns: case, the
# input latitude, longitude (degrees) and height (metres), then the tool's result: easting,
# northing, height (projections) or latitude, longitude, height (datums).
# Usage: make-xfchain-refs.sh [output]   (default: xfchain-refs.txt beside this script)
set -e
cd "$(dirname "$0")"
out=${1:-xfchain-refs.txt}

# The node parameters; the test builds its nodes from the same figures.
tmerc="+proj=tmerc +lat_0=49 +lon_0=-2 +k=0.9996012717 +x_0=400000 +y_0=-100000 +a=6377563.396 +rf=299.3249646"
lcc="+proj=lcc +lat_0=46.5 +lon_0=3 +lat_1=49 +lat_2=44 +x_0=700000 +y_0=6600000 +a=6378137 +rf=298.257222101"
omerc="+proj=omerc +lat_0=4 +lonc=115 +alpha=53.315820472222 +k=0.99984 +x_0=590476.87 +y_0=442857.65 +no_uoff +a=6377298.556 +rf=300.8017"
sterea="+proj=sterea +lat_0=52.15616055555555 +lon_0=5.38763888888889 +k=0.9999079 +x_0=155000 +y_0=463000 +a=6377397.155 +rf=299.1528128"
wgs84="+a=6378137 +rf=298.257223563"
seven="+x=-446.448 +y=125.157 +z=-542.06 +rx=-0.1502 +ry=-0.247 +rz=-0.8421 +s=20.4894"
six="+x=-446.448 +y=125.157 +z=-542.06 +rx=-0.1502 +ry=-0.247 +rz=-0.8421"
shift="+x=-87 +y=-98 +z=-121"
user="+x=23.5 +y=-11.25 +z=7.75 +rx=1.5 +ry=-2.25 +rz=0.75 +s=-3.5"

datum() { # case, helmert parameters, ellipsoid of the node
    echo "$points" | while read -r lat lon h; do
        echo "$lon $lat $h 0" | cct -d 10 +proj=pipeline +step +proj=cart $wgs84 \
            +step +proj=helmert +convention=coordinate_frame +exact $2 +step +inv +proj=cart $3 |
            awk -v c="$1" -v lat="$lat" -v lon="$lon" -v h="$h" '{ print c, lat, lon, h, $2, $1, $3 }'
    done
}

project() { # case, projection
    echo "$points" | while read -r lat lon h; do
        echo "$lon $lat $h 0" | cct -d 6 $2 |
            awk -v c="$1" -v lat="$lat" -v lon="$lon" -v h="$h" '{ print c, lat, lon, h, $1, $2, $3 }'
    done
}

utm() { # case, zone with hemisphere
    echo "$points" | while read -r lat lon h; do
        echo "$lat $lon" | GeoConvert -u -z "$2" -p 6 |
            awk -v c="$1" -v lat="$lat" -v lon="$lon" -v h="$h" '{ print c, lat, lon, h, $2, $3, h }'
    done
}

{
    echo "# $(cct --version 2>&1 | head -n1); GeoConvert $(GeoConvert --version 2>&1 | sed 's/.*version //')"
    echo "# UTM: echo \"lat lon\" | GeoConvert -u -z <zone> -p 6"
    echo "# projections: echo \"lon lat h 0\" | cct -d 6 <projection>"
    echo "# tmerc: $tmerc"
    echo "# lcc: $lcc"
    echo "# omerc: $omerc"
    echo "# sterea: $sterea"
    echo "# datums: echo \"lon lat h 0\" | cct -d 10 +proj=pipeline +step +proj=cart $wgs84"
    echo "#   +step +proj=helmert +convention=coordinate_frame +exact <parameters> +step +inv +proj=cart <ellipsoid>"
    echo "# datum7: $seven; datum6: $six; datum3: $shift (node ellipsoid Airy 1830)"
    echo "# user: $user (node ellipsoid +a=6378388 +rf=297)"
    echo "# case lat lon h out1 out2 out3"
    points="52.1 4.3 0
0.5 5.9 12.5
60 1.2 100"
    utm utm31n 31n
    points="48.5 8.7 0
0.25 10.1 50
66 13.9 0"
    utm utm32n 32n
    points="-33.9 2.2 0
-0.5 0.1 20"
    utm utm31s 31s
    points="-12.5 10.1 0
-45 7.5 300"
    utm utm32s 32s
    points="52.658007833 1.716073972 0
50.5 -4.5 100
58 -6 0"
    project tmerc "$tmerc"
    points="48.8566 2.3522 0
43.3 5.4 50
50.6 3.06 0"
    project lcc "$lcc"
    points="5.387253583 115.805505444 0
2 113 10
8.5 119.5 0"
    project omerc "$omerc"
    points="52.15616055555555 5.38763888888889 0
53.2 6.5 20
50.8 3.9 0"
    project sterea "$sterea"
    points="52.5 -1.5 100
57 -4 0
50.2 1.3 500"
    datum datum7 "$seven" "+a=6377563.396 +rf=299.3249646"
    datum datum6 "$six" "+a=6377563.396 +rf=299.3249646"
    datum datum3 "$shift" "+a=6377563.396 +rf=299.3249646"
    datum user "$user" "+a=6378388 +rf=297"
} >"$out"
