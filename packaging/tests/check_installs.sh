#!/usr/bin/env bash
# Installs a package as a user would: unpacked into a scratch root, the program installed there
# must show its window on the X display in DISPLAY; and in a scratch dpkg database it must
# install over the plain package of old and the other toolkit's package, and that one over it.
# Usage: check_installs.sh PACKAGE.deb SCRATCH_DIR
set -euo pipefail

deb=$1
scratch=$2
status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}
rm -rf "$scratch"
mkdir -p "$scratch/home"

# The installed program, started once: it must map its window; then it is ended.
root=$scratch/root
dpkg-deb -x "$deb" "$root"
HOME=$scratch/home "$root/usr/bin/tidyFetchDesk" >"$scratch/program.log" 2>&1 &
pid=$!
# xdotool's --sync waits until the window is there; the time limit only ends a test that failed.
shown=$(timeout 30 xdotool search --sync --all --onlyvisible --pid "$pid" --name '^tidyFetchDesk' \
    2>/dev/null || true)
[[ -n $shown ]] || fail "the installed program showed no window: $(cat "$scratch/program.log")"
# The desktop tells the window is the program's by the window's WM_CLASS.
class=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/tidyFetchDesk.desktop")
for window in $shown; do
    classes=$(xprop -id "$window" WM_CLASS)
    [[ $classes == *", \"$class\"" ]] ||
        fail "the window's $classes has not the class StartupWMClass=$class"
done
kill -TERM "$pid" 2>/dev/null || true
wait "$pid" || true

# Stand-ins for the packages this one must install over: the other toolkit's, as this one would
# be (the same relations, the same program file), and the plain package of old.
package=$(dpkg-deb -f "$deb" Package)
case $package in
*-gtk2) other=${package%2}3 ;;
*) other=${package%3}2 ;;
esac
standIn() { # NAME FIELD_LINES
    local folder=$scratch/$1
    mkdir -p "$folder/DEBIAN" "$folder/usr/bin"
    printf '#!/bin/sh\n' >"$folder/usr/bin/tidyFetchDesk"
    chmod 755 "$folder/usr/bin/tidyFetchDesk"
    printf 'Package: %s\nVersion: %s\nArchitecture: all\nMaintainer: %s\n%sDescription: %s\n' \
        "$1" "$(dpkg-deb -f "$deb" Version)" "$(dpkg-deb -f "$deb" Maintainer)" "$2" \
        "a stand-in" >"$folder/DEBIAN/control"
    dpkg-deb --root-owner-group -b "$folder" "$scratch/$1.deb" >/dev/null
}
relations=
for relation in Provides Conflicts Replaces; do
    relations+="$relation: $(dpkg-deb -f "$deb" $relation | sed "s/\\b$other\\b/$package/")"$'\n'
done
standIn "$other" "$relations"
standIn tidyfetchdesk ""

# A dpkg database of its own; the libraries the package depends on are not in it.
target=$scratch/target
mkdir -p "$target/var/lib/dpkg/info" "$target/var/lib/dpkg/updates" "$target/var/lib/dpkg/triggers"
touch "$target/var/lib/dpkg/status" "$target/var/lib/dpkg/available"
install() {
    dpkg --root="$target" --force-not-root --force-depends --log=/dev/null -i "$1" \
        >>"$scratch/dpkg.log" 2>&1 || fail "dpkg could not install $1: $(tail -5 "$scratch/dpkg.log")"
}
installed() {
    dpkg-query --admindir="$target/var/lib/dpkg" -W -f='${db:Status-Status}' "$1" 2>/dev/null |
        grep -qx installed
}
install "$scratch/tidyfetchdesk.deb"
install "$deb"
installed "$package" && ! installed tidyfetchdesk || fail "$package did not replace tidyfetchdesk"
install "$scratch/$other.deb"
installed "$other" && ! installed "$package" || fail "$other did not replace $package"
install "$deb"
installed "$package" && ! installed "$other" || fail "$package did not replace $other"
cmp -s "$root/usr/bin/tidyFetchDesk" "$target/usr/bin/tidyFetchDesk" ||
    fail "the program file is not $package's"
exit "$status"
