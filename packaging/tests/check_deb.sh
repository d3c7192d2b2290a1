#!/usr/bin/env bash
# Builds the Debian package into a scratch folder, checks its metadata and file list, unpacks it
# into a scratch root and checks the unpacked tree.
# Usage: check_deb.sh CPACK_CONFIG SCRATCH_DIR
set -euo pipefail

config=$1
scratch=$2
here=$(dirname "$0")
status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

rm -rf "$scratch"
mkdir -p "$scratch"
cpack -G DEB --config "$config" -B "$scratch" >"$scratch/cpack.log" ||
    { cat "$scratch/cpack.log" >&2; exit 1; }
debs=("$scratch"/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "FAIL: expected one .deb in $scratch" >&2; exit 1; }
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == tidyfetchdesk ]] || fail "Package is '$(field Package)'"
[[ $(field Architecture) == "$(dpkg --print-architecture)" ]] ||
    fail "Architecture is '$(field Architecture)'"
[[ $(field Section) == net ]] || fail "Section is '$(field Section)'"
[[ $(field Recommends) == axel ]] || fail "Recommends is '$(field Recommends)'"
[[ -n $(field Maintainer) ]] || fail "no Maintainer"
[[ -n $(field Description) ]] || fail "no Description"
[[ $(field Version) =~ ^[0-9][0-9.]*$ ]] || fail "Version is '$(field Version)'"
# Depends is a comma-separated list; one entry must ask for GTK 2.24 or later.
depends=$(field Depends)
grep -qE '(^|, *)libgtk2\.0-0 \(>= 2\.24[^)]*\)' <<<"$depends" ||
    fail "Depends lacks libgtk2.0-0 (>= 2.24): '$depends'"

# Exactly these files and nothing else, so that no build or test artefact slips into the package.
expected=$'./usr/bin/tidyFetchDesk\n./usr/share/applications/tidyFetchDesk.desktop
./usr/share/icons/hicolor/32x32/apps/tidyFetchDesk.png'
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
[[ $files == "$expected" ]] || fail "package files differ:"$'\n'"$files"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
bash "$here/check_tree.sh" "$root/usr" || status=1
exit "$status"
