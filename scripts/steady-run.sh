#!/usr/bin/env bash
# Shows that the window tests and the end-to-end suites are steady: every test that depends on
# the toolkit runs three rounds in a row on each build, each test until it fails at most, while
# busy processes keep the cores loaded, so that a test that relies on timing shows up.
# Usage: steady-run.sh [BUILD ...]   (default: build build-gtk3; make build them first)
# TFD_STEADY_BUSY sets the number of busy processes (default: half the cores, at least 2),
# TFD_STEADY_ROUNDS the rounds (default 3). Expects an X server in DISPLAY, or starts one.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -z ${DISPLAY:-} ]]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
builds=("$@")
[[ ${#builds[@]} -gt 0 ]] || builds=(build build-gtk3)
busy=${TFD_STEADY_BUSY:-$(( $(nproc) / 2 > 2 ? $(nproc) / 2 : 2 ))}
rounds=${TFD_STEADY_ROUNDS:-3}

pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
for _ in $(seq "$busy"); do
    sh -c 'while :; do :; done' &
    pids+=($!)
done
echo "steady-run: $rounds rounds on ${builds[*]} beside $busy busy processes"
for build in "${builds[@]}"; do
    ctest --test-dir "$build" -L toolkit --output-on-failure --no-tests=error --timeout 900 \
        --repeat "until-fail:$rounds"
done
echo "steady-run: every test passed $rounds rounds in a row"
