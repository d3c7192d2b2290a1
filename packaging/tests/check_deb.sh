#!/usr/bin/env bash
# Builds the Debian package into a scratch folder twice and checks it: the same bytes both
# times, its metadata and file list, lintian, the unpacked tree (desktop entry, icons, AppStream
# metadata), what appstreamcli compose makes of that tree, and the package installed (the
# program started from it, and the package installed over the other toolkit's and back).
# Usage: check_deb.sh CPACK_CONFIG SCRATCH_DIR gtk2|gtk3
set -euo pipefail

config=$1
scratch=$2
toolkit=$3
here=$(dirname "$0")
status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

rm -rf "$scratch"
mkdir -p "$scratch"
pack() {
    cpack -G DEB --config "$config" -B "$scratch/$1" >"$scratch/cpack-$1.log" ||
        { cat "$scratch/cpack-$1.log" >&2; exit 1; }
    local debs=("$scratch/$1"/*.deb)
    [[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] ||
        { echo "FAIL: expected one .deb in $scratch/$1" >&2; exit 1; }
    echo "${debs[0]}"
}
deb=$(pack first)
again=$(pack second)
cmp -s "$deb" "$again" || fail "two packages of one build differ: $(cmp "$deb" "$again" || true)"

case $toolkit in
gtk2) package=tidyfetchdesk-gtk2 gtk='libgtk2\.0-0 \(>= 2\.24[^)]*\)' other='libgtk-3-0'
    other_package=tidyfetchdesk-gtk3 ;;
gtk3) package=tidyfetchdesk-gtk3 gtk='libgtk-3-0 \(>= 3\.24[^)]*\)' other='libgtk2\.0-0'
    other_package=tidyfetchdesk-gtk2 ;;
*) echo "FAIL: unknown toolkit '$toolkit'" >&2; exit 1 ;;
esac
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == "$package" ]] || fail "Package is '$(field Package)'"
[[ $(field Architecture) == "$(dpkg --print-architecture)" ]] ||
    fail "Architecture is '$(field Architecture)'"
[[ $(field Section) == net ]] || fail "Section is '$(field Section)'"
[[ $(field Provides) == tidyfetchdesk ]] || fail "Provides is '$(field Provides)'"
for relation in Conflicts Replaces; do
    [[ $(field $relation) == "tidyfetchdesk (<= $(field Version)), $other_package" ]] ||
        fail "$relation is '$(field $relation)'"
done
[[ -z $(field Recommends) ]] || fail "Recommends is '$(field Recommends)'"
[[ -n $(field Maintainer) ]] || fail "no Maintainer"
[[ -n $(field Description) ]] || fail "no Description"
[[ $(field Version) =~ ^[0-9][0-9.]*$ ]] || fail "Version is '$(field Version)'"
# Depends is a comma-separated list: the GTK the program was built for and axel, and not the
# other GTK.
depends=$(field Depends)
for wanted in "$gtk" 'axel'; do
    grep -qE "(^|, *)$wanted(,|$)" <<<"$depends" || fail "Depends lacks $wanted: '$depends'"
done
! grep -qE "(^|, *)$other" <<<"$depends" || fail "Depends names $other: '$depends'"

# Exactly these files and nothing else, so that no build or test artefact slips into the package.
expected=(./usr/bin/tidyFetchDesk ./usr/share/applications/tidyFetchDesk.desktop
    ./usr/share/doc/$package/changelog.gz ./usr/share/doc/$package/copyright
    ./usr/share/lintian/overrides/$package ./usr/share/man/man1/tidyFetchDesk.1.gz
    ./usr/share/metainfo/tidyFetchDesk.metainfo.xml)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("./usr/share/icons/hicolor/${size}x$size/apps/tidyFetchDesk.png")
done
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
[[ $files == "$(printf '%s\n' "${expected[@]}" | sort)" ]] ||
    fail "package files differ:"$'\n'"$files"

# lintian's own verdict, info tags included: nothing but what the package overrides, with its
# reasons. Its notes about running as root and about its options go to standard error.
lintian_out=$(lintian -I --no-tag-display-limit "$deb" 2>"$scratch/lintian.err") ||
    fail "lintian failed: $(cat "$scratch/lintian.err")"
[[ -z $lintian_out ]] || fail "lintian reports:"$'\n'"$lintian_out"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
bash "$here/check_tree.sh" "$root/usr" || status=1

# A software center's view: one component, with the icons it shows.
composed=$scratch/compose
appstreamcli compose --result-root="$composed" --origin=tidyfetchdesk "$root" \
    >"$scratch/compose.log" 2>&1 || fail "appstreamcli compose failed: $(cat "$scratch/compose.log")"
catalog=$composed/usr/share/swcatalog/xml/tidyfetchdesk.xml.gz
if [[ -f $catalog ]]; then
    [[ $(zgrep -c '<component ' "$catalog") == 1 ]] || fail "compose made not one component"
    zgrep -q '<launchable type="desktop-id">tidyFetchDesk.desktop</launchable>' "$catalog" ||
        fail "the composed component has not the desktop entry as launchable"
    for size in 64 128; do
        icon=$(find "$composed/usr/share/swcatalog/icons" -path "*/${size}x$size/*.png")
        [[ -n $icon ]] || fail "compose cached no $size px icon"
    done
else
    fail "compose wrote no catalog: $(cat "$scratch/compose.log")"
fi

bash "$here/check_installs.sh" "$deb" "$scratch/installs" || status=1
exit "$status"
