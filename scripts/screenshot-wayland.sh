#!/usr/bin/env bash
# Takes the README's Wayland screenshot: starts the GTK 3 build as a Wayland client (no X display
# for it) on a Weston nested in a private Xvfb screen, waits until the compositor shows its
# window and the picture of it holds still, and cuts just that window out of Weston's picture of
# its output: the title bar is GTK's own there.
# Usage: scripts/screenshot-wayland.sh [PROGRAM [OUTPUT.png]]
#   PROGRAM defaults to build-gtk3/tidyFetchDesk, OUTPUT to docs/screenshot-wayland.png.
# Needs the Debian packages xvfb, weston and imagemagick.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$repo/build-gtk3/tidyFetchDesk}")
output=${2:-$repo/docs/screenshot-wayland.png}
title='tidyFetchDesk   (V. 2026-06-10)'

[[ -x $program ]] || { echo "screenshot-wayland.sh: no program at $program (run make build TOOLKIT=gtk3)" >&2; exit 1; }
for tool in Xvfb weston weston-debug weston-screenshooter convert; do
    command -v "$tool" >/dev/null || { echo "screenshot-wayland.sh: $tool is missing" >&2; exit 1; }
done

scratch=$(mktemp -d)
xvfb_pid=
weston_pid=
program_pid=
cleanup() {
    local pid
    for pid in $program_pid $weston_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
    echo "screenshot-wayland.sh: $1" >&2
    for log in "$scratch"/*.log; do [[ -s $log ]] && sed "s|^|  $(basename "$log" .log): |" "$log" >&2; done
    exit 1
}
# Runs the check until it succeeds, for at most 20 s; it looks at a state, it does not wait.
wait_until() {
    local what=$1
    shift
    for _ in $(seq 200); do
        "$@" && return 0
        sleep 0.1
    done
    fail "$what: not within 20 s"
}

# Xvfb picks a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
wait_until "Xvfb did not start" test -s "$scratch/display"
export DISPLAY=:$(head -n 1 "$scratch/display")

# A Wayland session's runtime folder, where the compositor puts its socket: the session's own,
# else one for this run (mktemp makes it 0700, as a session's is).
if [[ ! -d ${XDG_RUNTIME_DIR:-} ]]; then
    export XDG_RUNTIME_DIR=$scratch/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
fi
export WAYLAND_DISPLAY=tfd-screenshot-$$
# A white background without a panel, and windows drawn at once, without animations: the
# configuration the Wayland tests give their compositor.
weston --backend=x11-backend.so --use-pixman --debug --socket="$WAYLAND_DISPLAY" \
    --config="$repo/tests/e2e/wayland/weston.ini" --width=1280 --height=1024 \
    >"$scratch/weston.log" 2>&1 &
weston_pid=$!
# weston-debug lists the debug streams once the compositor takes clients.
wait_until "weston did not take clients" weston-debug --list >/dev/null 2>&1

# A neutral home folder, so that the picture shows the same folder as the home Downloads button
# and nothing of the machine that took it.
(cd "$scratch" && exec env -u DISPLAY GDK_BACKEND=wayland HOME=/home/user LANG=C.UTF-8 \
    NO_AT_BRIDGE=1 "$program") >"$scratch/program.log" 2>&1 &
program_pid=$!

# The window as the compositor's scene graph has it: "x y width height" of its opaque part, which
# is the window without the shadow that GTK draws around it.
window_box() {
    weston-debug scene-graph 2>/dev/null | awk -v title="top-level window '$title' of" '
        index($0, title) { found = 1; next }
        found && /\[opaque: / {
            gsub(/->/, " "); gsub(/[^0-9-]+/, " "); split($0, n, " ")
            print n[1], n[2], n[3] - n[1], n[4] - n[2]; exit
        }'
}
window_shown() {
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended"
    box=$(window_box)
    [[ -n $box ]]
}
wait_until "the window '$title' did not appear" window_shown
read -r x y width height <<<"$box"

# The window is in the picture once two pictures of it in a row have the same pixels.
crop=("-crop" "${width}x${height}+${x}+${y}" "+repage")
holds_still() {
    rm -rf "$scratch/shot" && mkdir "$scratch/shot"
    (cd "$scratch/shot" && weston-screenshooter) || fail "weston-screenshooter failed"
    mv "$scratch/new.rgba" "$scratch/old.rgba" 2>/dev/null || true
    convert "$scratch"/shot/*.png "${crop[@]}" -depth 8 "rgba:$scratch/new.rgba"
    [[ -f $scratch/old.rgba ]] && cmp -s "$scratch/old.rgba" "$scratch/new.rgba"
}
wait_until "the window's picture did not hold still" holds_still

mkdir -p "$(dirname "$output")"
convert "$scratch"/shot/*.png "${crop[@]}" -strip "$output"
echo "screenshot-wayland.sh: wrote $output"
