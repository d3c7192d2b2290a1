#!/usr/bin/env bash
# Builds and runs the benchmarks against the build tree given (default: build) and prints their
# table. Needs an X server in DISPLAY: `make bench` starts one with xvfb-run.
set -euo pipefail

cd "$(dirname "$0")/.."
# Absolute: the runs change the working directory to their download folder.
build=$(realpath "${1:-build}")

if [[ -z ${DISPLAY:-} ]]; then
    echo "bench: no X server in DISPLAY; run it through 'make bench'" >&2
    exit 1
fi
for tool in axel xterm zenity yad dbus-run-session timeout; do
    command -v "$tool" >/dev/null || { echo "bench: $tool is not installed" >&2; exit 1; }
done

cmake --build "$build" --target tidyFetchDesk tfd_bench bench_bare_window bench_bare_loop -j "$(nproc)"

scratch=$(mktemp -d -t tfd-bench-XXXXXX)
server=
cleanup() {
    if [[ -n $server ]]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

# The file to download: 200 MB, served from the loopback interface without a bandwidth limit.
mkdir "$scratch/served" "$scratch/downloads"
truncate -s 200M "$scratch/served/file.bin"
/usr/bin/python3 tests/support/range_server.py --root "$scratch/served" --port 0 \
    >"$scratch/port" &
server=$!
for _ in $(seq 100); do
    [[ -s $scratch/port ]] && break
    sleep 0.1
done
port=$(head -n 1 "$scratch/port")
[[ -n $port ]] || { echo "bench: the HTTP server printed no port" >&2; exit 1; }

# TFD_BENCH_YES_SECONDS shortens the ten-minute `yes` of the memory rows for a quick run.
# The bench must not wait for ever on a run that hangs.
timeout 3600 "$build/bench/tfd_bench" \
    --program "$build/tidyFetchDesk" \
    --bare "$build/bench/bench_bare_window" \
    --bare-loop "$build/bench/bench_bare_loop" \
    --probe "$PWD/bench/truth_probe.py" \
    --scratch "$scratch/downloads" \
    --url "http://127.0.0.1:$port/file.bin" \
    --served "$scratch/served/file.bin"
