#!/usr/bin/env bash
# Runs every test: all of them against the plain build, then those of the sanitized build that
# are labelled for it. Expects an X server in DISPLAY (make test starts one with xvfb-run).
set -euo pipefail
plain=$1
sanitized=$2

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

ctest --test-dir "$plain" --output-on-failure --no-tests=error --timeout 600
ctest --test-dir "$sanitized" --output-on-failure --no-tests=error --timeout 600 -L sanitized
