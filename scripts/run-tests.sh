#!/usr/bin/env bash
# Runs every test: all of them against the first plain build, then those of its sanitized build
# that are labelled for it. Further pairs of builds (the same program on another toolkit) run
# again what depends on the toolkit: the window tests, the end-to-end suite (and on GTK 3 its
# Wayland suite, which only a GTK 3 build registers), the packaging checks, and the sanitized
# window tests. Expects an X server in DISPLAY (make test starts one with xvfb-run).
# Usage: run-tests.sh PLAIN SANITIZED [PLAIN SANITIZED ...]
set -euo pipefail
if [[ $# -lt 2 || $(($# % 2)) -ne 0 ]]; then
    echo "usage: $0 PLAIN SANITIZED [PLAIN SANITIZED ...]" >&2
    exit 2
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
run() { ctest --test-dir "$1" --output-on-failure --no-tests=error --timeout 600 "${@:2}"; }

run "$1"
run "$2" -L sanitized
shift 2
while [[ $# -gt 0 ]]; do
    run "$1" -L toolkit
    run "$2" -L toolkit-sanitized
    shift 2
done
