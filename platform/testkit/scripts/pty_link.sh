#!/bin/sh
# The serial port library end to end on a real serial device: socat makes a pseudo-terminal
# pair; one end becomes COM<n> of the test's Wine prefix (a dosdevices link), the other is
# joined to the scripted peer pty_peer.pl. Then the test program's PtyLink tests run through
# the build's Wine runner. Every step is bounded in time, and socat, the peer and the link
# are removed on every way out.
#
# The Wine server opens the device, and a session leader that opens a terminal without a
# controlling one takes it as its own: when socat closed the pseudo-terminal, the server would
# get the hang-up. A holder process in a session of its own opens the pseudo-terminal first,
# so the hang-up goes to the holder.
# Usage: pty_link.sh <wine runner> <test program> <peer script> <default Wine prefix> [COM number]
#        [test filter, PtyLink.* by default]
# PTY_LINK_SECONDS bounds the program's run (180 s by default).
set -u
wine_run=$1
program=$2
peer=$3
prefix=${WINEPREFIX:-$4}
com=${5:-8}
filter=${6:-PtyLink.*}

work=$(mktemp -d) || exit 1
link="$prefix/dosdevices/com$com"
socat_pid=

cleanup() {
    if [ -n "$socat_pid" ]; then
        kill "$socat_pid" 2>/dev/null
        wait "$socat_pid" 2>/dev/null
    fi
    if [ -s "$work/holder.pid" ]; then
        kill "$(cat "$work/holder.pid")" 2>/dev/null
    fi
    # The link goes only when it is still the one made here.
    if [ -L "$link" ] && [ -s "$work/target" ] && [ "$(readlink "$link")" = "$(cat "$work/target")" ]; then
        rm -f "$link"
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

if ! command -v socat >/dev/null 2>&1; then
    echo "socat is not installed (tools/setup installs it)"
    exit 1
fi

# The prefix exists once a program has run in it.
timeout -k 5 120 "$wine_run" "$program" --gtest_list_tests </dev/null >/dev/null 2>&1
if [ ! -d "$prefix/dosdevices" ]; then
    echo "no Wine prefix at $prefix"
    exit 1
fi

cp "$peer" "$work/peer.pl"
(cd "$work" && export SERIALIO_PEER_TTY="$work/tty" && exec socat -d "pty,link=$work/tty,raw,echo=0" "EXEC:perl peer.pl") \
    </dev/null 2>"$work/socat.log" &
socat_pid=$!

tries=0
while [ ! -L "$work/tty" ]; do
    tries=$((tries + 1))
    if [ $tries -gt 100 ] || ! kill -0 "$socat_pid" 2>/dev/null; then
        echo "socat made no pseudo-terminal"
        cat "$work/socat.log"
        exit 1
    fi
    sleep 0.1
done
readlink -f "$work/tty" >"$work/target"
target=$(cat "$work/target")

# The holder outlives the program's run (it is ended on the way out).
hold=$((${PTY_LINK_SECONDS:-180} + 60))
setsid sh -c 'echo $$ >"$2.tmp" && mv "$2.tmp" "$2" && exec sleep "$3" <"$1"' holder "$target" "$work/holder.pid" "$hold" \
    </dev/null >/dev/null 2>&1 &
tries=0
until [ -s "$work/holder.pid" ] && [ "$(readlink "/proc/$(cat "$work/holder.pid")/fd/0" 2>/dev/null)" = "$target" ]; do
    tries=$((tries + 1))
    if [ $tries -gt 100 ]; then
        echo "the pseudo-terminal holder did not start"
        exit 1
    fi
    sleep 0.1
done
ln -sfn "$target" "$link"

SERIALIO_PTY_COM=$com timeout -k 10 "${PTY_LINK_SECONDS:-180}" "$wine_run" "$program" --gtest_filter="$filter" </dev/null
status=$?
if [ $status -ne 0 ]; then
    echo "--- socat"
    cat "$work/socat.log"
fi
exit $status
