#!/bin/sh
# Host-side check: runs make-xfchain-refs.sh again into the given file and compares its figures
# with the committed xfchain-refs.txt. Lengths must agree within 0.01 mm; angles (degrees, the
# datum rows' latitude and longitude) within 0.01 mm on the ground (111.32 km a degree) or one
# unit of their last printed digit, whichever is more. Fails when the tools are missing
# (tools/setup installs proj-bin and geographiclib-tools).
set -e
here=$(dirname "$0")
fresh=$1
for tool in cct GeoConvert; do
    command -v $tool >/dev/null || { echo "check-xfchain-refs: $tool is not installed" >&2; exit 1; }
done
"$here/make-xfchain-refs.sh" "$fresh"
grep -v '^#' "$here/xfchain-refs.txt" >"$fresh.stored"
grep -v '^#' "$fresh" >"$fresh.new"
paste -d ' ' "$fresh.stored" "$fresh.new" | awk '
    function abs(x) { return x < 0 ? -x : x }
    {
        n = NF / 2
        if (NF != 14 || $1 != $(n + 1)) { print "row " NR ": " $0; bad = 1; next }
        for (i = 5; i <= 7; ++i) {
            angle = ($1 ~ /^(datum|user)/) && i < 7
            limit = angle ? 1e-5 / 111320 : 1e-5
            if (angle && limit < 1e-10) limit = 1e-10
            if (abs($i - $(i + n)) > limit) { print "row " NR " column " i ": " $i " now " $(i + n); bad = 1 }
        }
    }
    END { exit bad }'
rm -f "$fresh.stored" "$fresh.new"
echo "check-xfchain-refs: the tools give the stored figures"
