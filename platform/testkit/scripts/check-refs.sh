#!/bin/sh
# Host-side check that the installed reference tools still give the stored figures: runs the
# maker script into the fresh file and compares it with the stored table, row by row. Lengths
# must agree within 0.01 mm; angles in degrees within 0.01 mm on the ground (111.32 km a degree);
# either within one unit of the stored value's last printed digit when that is coarser. Fails
# when cct, GeoConvert or CartConvert is missing (tools/setup installs proj-bin and
# geographiclib-tools). A row's second column may be a case name, compared as text.
# Usage: check-refs.sh <maker script> <stored table> <fresh table>
set -e
maker=$1 stored=$2 fresh=$3
for tool in cct GeoConvert CartConvert; do
    command -v $tool >/dev/null || { echo "check-refs: $tool is not installed" >&2; exit 1; }
done
"$maker" "$fresh"
grep -v '^#' "$stored" >"$fresh.stored"
grep -v '^#' "$fresh" >"$fresh.new"
[ "$(wc -l <"$fresh.stored")" -eq "$(wc -l <"$fresh.new")" ] || { echo "check-refs: row counts differ" >&2; exit 1; }
paste -d '|' "$fresh.stored" "$fresh.new" | awk -F '|' '
    function abs(x) { return x < 0 ? -x : x }
    # The columns holding angles in degrees, by row kind.
    BEGIN {
        angles["datum7"] = " 5 6 "; angles["datum6"] = " 5 6 "; angles["datum3"] = " 5 6 "; angles["user"] = " 5 6 "
        angles["polar"] = " 10 11 "; angles["xyz"] = " 5 6 "; angles["convert"] = " 5 6 "; angles["geodetic"] = " 8 9 "
        angles["bearing"] = " 2 3 5 "
        angles["shot"] = " 10 11 14 15 21 22 24 25 "; angles["vector"] = " 5 6 11 12 13 14 "
        angles["gpsbkb"] = " 5 16 18 19 "
    }
    {
        n = split($1, old, " "); m = split($2, new, " ")
        if (n != m || old[1] != new[1]) { print "row " NR ": " $1 " / " $2; bad = 1; next }
        for (i = 2; i <= n; ++i) {
            if (old[i] !~ /^[-+0-9.eE]+$/) { if (old[i] != new[i]) { print "row " NR ": " old[i] " / " new[i]; bad = 1 } continue }
            angle = index(angles[old[1]], " " i " ") > 0
            limit = angle ? 1e-5 / 111320 : 1e-5
            decimals = index(old[i], ".") ? length(old[i]) - index(old[i], ".") : 0
            unit = 10 ^ -decimals
            if (limit < unit) limit = unit
            if (abs(old[i] - new[i]) > limit) { print "row " NR " column " i ": " old[i] " now " new[i]; bad = 1 }
        }
    }
    END { exit bad }'
rm -f "$fresh.stored" "$fresh.new"
echo "check-refs: the tools give the figures of $(basename "$stored")"
