#!/usr/bin/env bash
# Checks an installed tree: usage check_tree.sh PREFIX (the folder that holds bin/ and share/).
# The desktop entry must be valid, its Exec and Icon must name the installed program and icon,
# and the icon must be a 32 x 32 PNG.
set -euo pipefail

prefix=$1
desktop=$prefix/share/applications/tidyFetchDesk.desktop
status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

[[ -f $desktop ]] || { echo "FAIL: no desktop entry at $desktop" >&2; exit 1; }
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"

value() { sed -n "s/^$1=//p" "$desktop"; }
for expected in 'Name=tidyFetchDesk' 'Categories=Network;FileTransfer;' 'Terminal=false' \
    'Type=Application'; do
    grep -qxF "$expected" "$desktop" || fail "desktop entry lacks the line $expected"
done
[[ -n $(value Comment) ]] || fail "desktop entry has no Comment"

program=$prefix/bin/$(value Exec)
[[ -f $program && -x $program ]] || fail "Exec names no installed program: $program"
[[ $(head -c 4 "$program" | od -An -c | tr -d ' ') == '177ELF' ]] ||
    fail "$program is not an ELF executable"

icon=$prefix/share/icons/hicolor/32x32/apps/$(value Icon).png
if [[ ! -f $icon ]]; then
    fail "Icon names no installed 32x32 icon: $icon"
else
    # PNG signature, then the IHDR chunk with width and height as 32-bit big-endian numbers.
    signature=$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')
    [[ $signature == 89504e470d0a1a0a ]] || fail "$icon is not a PNG"
    size=$(od -An -j 16 -N 8 -tu1 "$icon" | tr -s ' ' | sed 's/^ //')
    [[ $size == '0 0 0 32 0 0 0 32' ]] || fail "$icon is not 32 x 32 (IHDR bytes: $size)"
fi
exit "$status"
