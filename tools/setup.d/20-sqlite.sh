# Set-up step, sourced by tools/setup. The database engine compiles SQLite into itself from
# Debian's own source package: this step derives deb-src entries from the machine's apt
# sources, downloads the source of the `sqlite3` package through apt (whose signed indexes
# check it), unpacks it with Debian's patches and generates the single-file amalgamation into
# the cache outside the repository (tools/lib/paths.sh). CMake compiles the cached sqlite3.c;
# nothing of SQLite is committed. With the cache in place this step only checks three files.
#
# Cache: $tessarun_sqlite_dir, holding sqlite3.c, sqlite3.h and VERSION (the Debian source
# version it came from).

sqlite_cached() {
    [ -s "$tessarun_sqlite_dir/sqlite3.c" ] && [ -s "$tessarun_sqlite_dir/sqlite3.h" ] &&
        [ -s "$tessarun_sqlite_dir/VERSION" ]
}

sqlite_src_list=/etc/apt/sources.list.d/tessarun-deb-src.sources
# deb-src entries for the suites of this release, derived from the machine's own deb entries
# (deb822 ".sources" files and one-line ".list" files alike), so the source comes from the
# same archives and is checked with the same keys as every installed package.
derive_deb_src() {
    local codename
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    [ -n "$codename" ] || { echo "setup: no release code name in /etc/os-release" >&2; return 1; }
    {
        echo "# Source entries derived by Tessarun's set-up from this machine's deb entries."
        for file in /etc/apt/sources.list.d/*.sources; do
            [ -f "$file" ] && [ "$file" != "$sqlite_src_list" ] || continue
            awk -v codename="$codename" '
                function flush(   i, n, parts, kept) {
                    if (types ~ /(^|[ \t])deb([ \t]|$)/ && enabled !~ /^[ \t]*no/) {
                        n = split(suites, parts, /[ \t]+/); kept = ""
                        for (i = 1; i <= n; i++)
                            if (parts[i] == codename || index(parts[i], codename "-") == 1)
                                kept = kept " " parts[i]
                        if (kept != "" && uris != "") {
                            print "Types: deb-src"; print "URIs:" uris; print "Suites:" kept
                            if (components != "") print "Components:" components
                            if (signed != "") print "Signed-By:" signed
                            print ""
                        }
                    }
                    types = uris = suites = components = signed = enabled = ""
                }
                /^[ \t]*#/ { next }
                /^[ \t]*$/ { flush(); next }
                tolower($1) == "types:" { sub(/^[^:]*:/, ""); types = $0; next }
                tolower($1) == "uris:" { sub(/^[^:]*:/, ""); uris = $0; next }
                tolower($1) == "suites:" { sub(/^[^:]*:[ \t]*/, ""); suites = $0; next }
                tolower($1) == "components:" { sub(/^[^:]*:/, ""); components = $0; next }
                tolower($1) == "signed-by:" { sub(/^[^:]*:/, ""); signed = $0; next }
                tolower($1) == "enabled:" { sub(/^[^:]*:/, ""); enabled = $0; next }
                END { flush() }' "$file"
        done
        for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
            [ -f "$file" ] || continue
            awk -v codename="$codename" '
                $1 == "deb" {
                    options = ""; i = 2
                    if ($2 ~ /^\[/) { while (i <= NF && $i !~ /\]$/) { options = options " " $i; i++ }
                                      options = options " " $i; i++ }
                    suite = $(i + 1)
                    if (suite != codename && index(suite, codename "-") != 1) next
                    gsub(/^[ \t]*\[|\][ \t]*$/, "", options)
                    print "Types: deb-src"; print "URIs: " $i; print "Suites: " suite
                    components = ""; for (j = i + 2; j <= NF; j++) components = components " " $j
                    if (components != "") print "Components:" components
                    if (match(options, /signed-by=[^ \t]+/))
                        print "Signed-By: " substr(options, RSTART + 10, RLENGTH - 10)
                    print ""
                }' "$file"
        done
    } >"$1"
}

# Adds the deb-src entries when apt knows no source of sqlite3; the one index update of the
# set-up then reads them.
sqlite_add_sources() {
    apt-cache showsrc sqlite3 2>/dev/null | grep -q '^Package: sqlite3$' && return 0
    local tmp_list
    tmp_list=$(mktemp)
    derive_deb_src "$tmp_list"
    if ! grep -q '^Types: deb-src' "$tmp_list"; then
        rm -f "$tmp_list"
        echo "setup: no deb entry of this release in the apt sources to derive deb-src from" >&2
        return 1
    fi
    echo "setup: adding deb-src entries ($sqlite_src_list)"
    as_root install -m 644 "$tmp_list" "$sqlite_src_list"
    rm -f "$tmp_list"
    want_index_update
}

# Generates the amalgamation into the cache, in a folder of its own that replaces the cache
# only when complete.
sqlite_generate() (
    set -euo pipefail
    cache=$tessarun_sqlite_dir
    work=$(mktemp -d "${TMPDIR:-/tmp}/tessarun-sqlite.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    chmod 755 "$work"
    echo "setup: generating the SQLite amalgamation from Debian's sqlite3 source package"
    (
        cd "$work"
        # apt-get checks every downloaded file against the signed Sources index.
        apt-get source --download-only -qq sqlite3 >download.log 2>&1 || { cat download.log >&2; exit 1; }
        dsc=$(ls sqlite3_*.dsc | head -n1)
        dpkg-source --no-copy -x "$dsc" src >unpack.log 2>&1 || { cat unpack.log >&2; exit 1; }
        mkdir build
        cd build
        ../src/configure --disable-tcl >configure.log 2>&1 || { tail -n 40 configure.log >&2; exit 1; }
        make -j"$(nproc)" sqlite3.c >make.log 2>&1 || { tail -n 40 make.log >&2; exit 1; }
        version=$(sed -n 's/^Version: //p' "../$dsc" | head -n1)
        mkdir -p "$work/out"
        cp sqlite3.c sqlite3.h "$work/out/"
        echo "$version" >"$work/out/VERSION"
    )
    mkdir -p "$(dirname "$cache")"
    rm -rf "$cache.new"
    mv "$work/out" "$cache.new"
    rm -rf "$cache"
    mv "$cache.new" "$cache"
    echo "setup: SQLite $(cat "$cache/VERSION") ready in $cache"
)

if ! sqlite_cached; then
    # Host tools: the amalgamation is generated by tclsh scripts and small C programs of
    # SQLite's own build; dpkg-source unpacks the source package and applies Debian's patches.
    want_packages tcl gcc make dpkg-dev xz-utils
    sqlite_add_sources
    setup_after_install+=(sqlite_generate)
fi
