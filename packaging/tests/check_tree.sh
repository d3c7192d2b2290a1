#!/usr/bin/env bash
# Checks an installed tree: usage check_tree.sh PREFIX (the folder that holds bin/ and share/).
# The desktop entry must be valid, its Exec and Icon must name the installed program and icons,
# the icons must be the picture's sizes, and the AppStream metadata must be valid.
set -euo pipefail

prefix=$1
here=$(dirname "$0")
desktop=$prefix/share/applications/tidyFetchDesk.desktop
status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

[[ -f $desktop ]] || { echo "FAIL: no desktop entry at $desktop" >&2; exit 1; }
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"

value() { sed -n "s/^$1=//p" "$desktop"; }
# The window's WM_CLASS is ("tidyFetchDesk", "TidyFetchDesk") on both toolkits: GTK makes the
# class from the program's name with its first letter raised.
for expected in 'Name=tidyFetchDesk' 'Categories=Network;FileTransfer;' 'Terminal=false' \
    'Type=Application' 'StartupNotify=true' 'StartupWMClass=TidyFetchDesk'; do
    grep -qxF "$expected" "$desktop" || fail "desktop entry lacks the line $expected"
done
# English plain keys, each translated into German.
for key in GenericName Comment Keywords; do
    [[ -n $(value "$key") && -n $(value "$key\\[de\\]") ]] || fail "desktop entry lacks $key or $key[de]"
    [[ $(value "$key") != "$(value "$key\\[de\\]")" ]] || fail "$key is not English"
done

program=$prefix/bin/$(value Exec)
[[ -f $program && -x $program ]] || fail "Exec names no installed program: $program"
[[ $(head -c 4 "$program" | od -An -c | tr -d ' ') == '177ELF' ]] ||
    fail "$program is not an ELF executable"

[[ $(value Icon) == tidyFetchDesk ]] || fail "Icon is '$(value Icon)'"
/usr/bin/python3 "$here/check_icons.py" "$prefix/share/icons/hicolor" \
    "$here/../tidyFetchDesk.xpm" || fail "the icons are not the picture's sizes"

metainfo=$prefix/share/metainfo/tidyFetchDesk.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate rejects $metainfo"
exit "$status"
