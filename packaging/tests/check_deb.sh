#!/usr/bin/env bash
# Builds the Debian package into a scratch folder, checks its metadata and file list, unpacks it
# into a scratch root and checks the unpacked tree.
# Usage: check_deb.sh CPACK_CONFIG SCRATCH_DIR [gtk2|gtk3]
set -euo pipefail

config=$1
scratch=$2
toolkit=${3:-gtk2}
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
# Depends is a comma-separated list; one entry must ask for the GTK the program was built for,
# and none for the other one.
depends=$(field Depends)
case $toolkit in
gtk2) wanted='libgtk2\.0-0 \(>= 2\.24[^)]*\)' unwanted='libgtk-3-0' ;;
gtk3) wanted='libgtk-3-0 \(>= 3\.24[^)]*\)' unwanted='libgtk2\.0-0' ;;
*) echo "FAIL: unknown toolkit '$toolkit'" >&2; exit 1 ;;
esac
grep -qE "(^|, *)$wanted" <<<"$depends" || fail "Depends lacks $wanted: '$depends'"
! grep -qE "(^|, *)$unwanted" <<<"$depends" || fail "Depends names $unwanted: '$depends'"

# Exactly these files and nothing else, so that no build or test artefact slips into the package.
expected=$'./usr/bin/tidyFetchDesk\n./usr/share/applications/tidyFetchDesk.desktop
./usr/share/icons/hicolor/32x32/apps/tidyFetchDesk.png'
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
[[ $files == "$expected" ]] || fail "package files differ:"$'\n'"$files"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
bash "$here/check_tree.sh" "$root/usr" || status=1
exit "$status"
