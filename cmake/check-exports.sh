#!/bin/sh
# Usage: check-exports.sh <objdump> <dll> <names file>
# Fails unless every name of the file (one a line, '#' comments) is in the DLL's export table as given.
objdump=$1 dll=$2 names=$3
table=$("$objdump" -p "$dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | sed 's/^.*\] //')
missing=0
for name in $(grep -v '^#' "$names"); do
    if ! printf '%s\n' "$table" | grep -qx -- "$name"; then
        echo "missing export: $name"
        missing=1
    fi
done
[ $missing = 0 ] && echo "all $(grep -vc '^#' "$names") exports present in $(basename "$dll")"
exit $missing
