#!/bin/sh
# Usage: check-imports.sh <objdump> <dll>
# Fails when the DLL imports anything but the operating system and the toolchain's runtime.
objdump=$1 dll=$2
allowed='^(KERNEL32|USER32|msvcrt|libgcc_s_dw2-1|libstdc\+\+-6|libwinpthread-1)\.dll$'
imports=$("$objdump" -p "$dll" | sed -n 's/^[[:space:]]*DLL Name: //p')
bad=$(printf '%s\n' "$imports" | grep -Eiv "$allowed")
if [ -n "$bad" ]; then
    echo "$(basename "$dll") imports more than the operating system: $bad"
    exit 1
fi
echo "$(basename "$dll") imports only:" $imports
