#!/usr/bin/env bash
# The host half of the ZMODEM benchmark: joins the benchmark program to the end-to-end tests'
# Linux peer (lrzsz behind a relay) over a pseudo-terminal mapped as COM5, with the test kit's
# pty_link.sh, and lets the program run its transfers and print the figures.
set -uo pipefail
build=${TESSARUN_BUILD:?}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$root/tools/lib/wine.sh"
use_test_prefix
PTY_LINK_SECONDS=3000 TESSARUN_ZMODEM_BENCH=1 "$root/platform/testkit/scripts/pty_link.sh" "$build/wine-run" \
    "$build/bench/zmodem.exe" "$root/instdrv/tests/zmodem_peer.pl" "$WINEPREFIX" 5 Bench
