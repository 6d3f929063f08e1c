# Sourced by tools/setup and tools/bench: Debian packages gathered from every step and
# installed together, with at most one index update, and none when everything is there.
#   want_packages NAME...   adds the packages that are not installed yet
#   want_index_update       asks for an index update even with nothing to install (new sources)
#   install_wanted          one `apt-get update` and one `apt-get install` for all of them
# Needs root or sudo, and a reachable apt, only when something is missing.

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

tessarun_wanted=()
tessarun_index_stale=

want_packages() {
    local package known
    for package in "$@"; do
        installed "$package" && continue
        for known in "${tessarun_wanted[@]}"; do
            [ "$known" = "$package" ] && continue 2
        done
        tessarun_wanted+=("$package")
    done
}

want_index_update() { tessarun_index_stale=1; }

install_wanted() {
    [ ${#tessarun_wanted[@]} -gt 0 ] || [ -n "$tessarun_index_stale" ] || return 0
    echo "setup: installing ${tessarun_wanted[*]:-(package lists only)}"
    as_root apt-get update -qq || return 1
    if [ ${#tessarun_wanted[@]} -gt 0 ]; then
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${tessarun_wanted[@]}" || return 1
    fi
    tessarun_wanted=()
    tessarun_index_stale=
}
