# The one Wine environment of the project, sourced by tools/run, tools/test, tools/bench and
# the build's wine-run (the runner CTest starts every test program with). Expects $build, the
# build folder. Programs of the build never run in the user's own ~/.wine: there are two
# 32-bit prefixes of our own, made on first use:
#   $build/wine          tests and benchmarks: on a private Xvfb display without a window
#                        manager, and a crashing program ends at once instead of starting a
#                        debugger that waits
#   $build/wine-program  the program as a user sees it (tools/run), on the user's display
# Defines use_test_prefix, use_program_prefix, prepare_prefix, start_display and stop_all.

export WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree=;mshtml=" TZ=${TZ:-UTC}
tessarun_xvfb_pid=
# Raised whenever the settings that prepare_prefix writes change, so older prefixes get them.
tessarun_prefix_settings=2

# A Windows path ("Z:\...") for a path of this machine, as Wine maps it.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

use_test_prefix() {
    export WINEPREFIX=$build/wine
    # Test programs find the program folder's libraries and the test-only modules.
    export WINEPATH="$(windows_path "$build/bin");$(windows_path "$build/tests")"
    tessarun_prefix_kind=test
}

use_program_prefix() {
    export WINEPREFIX=$build/wine-program
    unset WINEPATH
    tessarun_prefix_kind=program
}

# The registry settings of a prefix kind, as a REGEDIT4 file.
prefix_settings() {
    echo REGEDIT4
    [ "$tessarun_prefix_kind" = test ] || return 0
    cat <<'REG'

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\AeDebug]
"Auto"="1"
"Debugger"=""

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"
REG
}
# What the settings mean: an empty AeDebug debugger cannot be started, so an unhandled
# exception ends the process with its exception code at once (Wine's default would start
# winedbg, which waits). No window manager runs on the test display: managed windows would
# wait two seconds for one each time a shown window is hidden or destroyed; unmanaged ones
# do not.

# Makes the prefix on first use and writes its settings when they are missing or older.
prepare_prefix() {
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "Creating the 32-bit Wine prefix $WINEPREFIX" >&2
        wineboot -i >/dev/null 2>&1
        wineserver -w
    fi
    if ! grep -q '^#arch=win32' "$WINEPREFIX/system.reg"; then
        echo "$WINEPREFIX is not a 32-bit Wine prefix: remove it and run again" >&2
        return 1
    fi
    local stamp="$WINEPREFIX/tessarun-settings" wanted="$tessarun_prefix_kind $tessarun_prefix_settings"
    if [ "$(cat "$stamp" 2>/dev/null)" != "$wanted" ]; then
        local settings
        settings=$(mktemp "${TMPDIR:-/tmp}/tessarun-prefix.XXXXXX")
        prefix_settings >"$settings"
        wine reg import "$(windows_path "$settings")" </dev/null >/dev/null 2>&1 || {
            rm -f "$settings"
            echo "Could not write the settings of the Wine prefix $WINEPREFIX" >&2
            return 1
        }
        rm -f "$settings"
        echo "$wanted" >"$stamp"
    fi
}

# One server for a whole test run: every test program attaches to it. Wine's own services
# and its desktop program (explorer.exe) start here, with no terminal, so they never hold a
# test program's output open. The desktop program keeps the error output of the program that
# started it, and it ends a second after the last program of the server has ended, to be
# started again by the next program that shows a window: so a program of our own waits here
# until stop_all (cmd.exe, on input that never comes), and the desktop program started here
# lasts the whole run. Bash keeps its process id and input (TESSARUN_KEEPER_PID and
# TESSARUN_KEEPER) while it runs and unsets them once it has ended.
start_server() {
    wineserver -p
    coproc TESSARUN_KEEPER { exec wine cmd.exe /q 2>/dev/null; }
    # It has started, and Wine's services with it, once it answers.
    echo "echo ready" >&"${TESSARUN_KEEPER[1]}"
    local line
    while read -r -t 120 line <&"${TESSARUN_KEEPER[0]}"; do
        [ "${line%$'\r'}" = ready ] && return 0
    done
    echo "The Wine server's first program did not start" >&2
    return 1
}

# A private Xvfb display for the tests; DISPLAY names it afterwards.
start_display() {
    local fdfile
    fdfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
    tessarun_xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$fdfile" ] && break
        sleep 0.1
    done
    if [ ! -s "$fdfile" ]; then
        echo "Xvfb did not start" >&2
        rm -f "$fdfile"
        return 1
    fi
    export DISPLAY=":$(head -n1 "$fdfile")"
    rm -f "$fdfile"
}

# Ends this prefix's server and the display that start_display started.
stop_all() {
    wineserver -k 2>/dev/null || true
    if [ -n "${TESSARUN_KEEPER_PID:-}" ]; then
        # With its input closed the run's first program ends by itself too.
        local input=${TESSARUN_KEEPER[1]}
        exec {input}>&-
        wait "$TESSARUN_KEEPER_PID" 2>/dev/null || true
    fi
    if [ -n "$tessarun_xvfb_pid" ]; then
        kill "$tessarun_xvfb_pid" 2>/dev/null || true
        wait "$tessarun_xvfb_pid" 2>/dev/null || true
        tessarun_xvfb_pid=
    fi
}
