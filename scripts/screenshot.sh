#!/usr/bin/env bash
# Takes the README's screenshot: starts the built program on a private Xvfb screen, waits until
# its main window is mapped and painted, and captures just that window.
# Usage: scripts/screenshot.sh [PROGRAM [OUTPUT.png]]
#   PROGRAM defaults to build/tidyFetchDesk, OUTPUT to docs/screenshot.png (both in the repo).
# Needs the Debian packages xvfb, xdotool and imagemagick.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$repo/build/tidyFetchDesk}")
output=${2:-$repo/docs/screenshot.png}
title='tidyFetchDesk   (V. 2026-06-10)'
title_pattern='^tidyFetchDesk   \(V\. 2026-06-10\)$'

[[ -x $program ]] || { echo "screenshot.sh: no program at $program (run make build)" >&2; exit 1; }
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "screenshot.sh: $tool is missing" >&2; exit 1; }
done

scratch=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
    if [[ -n $program_pid ]]; then kill "$program_pid" 2>/dev/null || true; fi
    if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s $scratch/display ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$scratch/xvfb.log" >&2; exit 1; }
    sleep 0.1
done
[[ -s $scratch/display ]] || { echo "screenshot.sh: Xvfb did not start" >&2; exit 1; }
DISPLAY=:$(head -n 1 "$scratch/display")
export DISPLAY

# Keep the pointer off the window, or a tooltip may open over the picture.
xdotool mousemove 0 0

# A neutral home folder, so that the picture shows the same folder as the home Downloads button
# and nothing of the machine that took it.
(cd "$scratch" && exec env HOME=/home/user LANG=C.UTF-8 NO_AT_BRIDGE=1 "$program") \
    >"$scratch/program.log" 2>&1 &
program_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name "$title_pattern" | head -n 1) ||
    { echo "screenshot.sh: the window '$title' did not appear" >&2; cat "$scratch/program.log" >&2; exit 1; }
# Give GTK time to paint all controls after the map.
sleep 1.5

mkdir -p "$(dirname "$output")"
import -window "$window" -strip "$output"
echo "screenshot.sh: wrote $output"
