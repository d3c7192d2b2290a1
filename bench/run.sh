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
for tool in axel xterm sakura zenity yad dbus-run-session timeout; do
    command -v "$tool" >/dev/null || { echo "bench: $tool is not installed" >&2; exit 1; }
done

# JOBS, as the Makefile's, bounds the build's parallel jobs on a shared machine.
cmake --build "$build" --target tidyFetchDesk tfd_bench bench_plain_window \
    bench_plain_window_runtime bench_bare_window \
    bench_bare_loop \
    -j "${JOBS:-$(nproc)}"

scratch=$(mktemp -d -t tfd-bench-XXXXXX)
servers=()
cleanup() {
    for server in "${servers[@]}"; do
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    done
    rm -rf "$scratch"
}
trap cleanup EXIT

# Serves the folder of files to download from the loopback interface, with the options given
# after the name; sets `port` to the port it listens on. The tests' server, in blocks that keep
# up with a fast limited link.
serve() {
    local name=$1
    shift
    /usr/bin/python3 bench/rate_server.py --root "$scratch/served" --port 0 "$@" \
        >"$scratch/$name.port" &
    servers+=($!)
    for _ in $(seq 100); do
        [[ -s $scratch/$name.port ]] && break
        sleep 0.1
    done
    port=$(head -n 1 "$scratch/$name.port")
    [[ -n $port ]] || { echo "bench: the HTTP server printed no port" >&2; exit 1; }
}

# The bench puts the files there. One server sends as fast as it can; the other at most
# 312,500,000 bytes (2.5 Gbit) a second: a link that fast, limited in the server, since axel's
# own limit with several connections can stall by itself.
mkdir "$scratch/served" "$scratch/downloads"
serve limited --rate 312500000
limited_port=$port
serve open

# TFD_BENCH_YES_SECONDS shortens the ten-minute `yes` of the memory rows for a quick run.
# The bench must not wait for ever on a run that hangs.
timeout 3600 "$build/bench/tfd_bench" \
    --program "$build/tidyFetchDesk" \
    --plain "$build/bench/bench_plain_window" \
    --plain-runtime "$build/bench/bench_plain_window_runtime" \
    --bare "$build/bench/bench_bare_window" \
    --bare-loop "$build/bench/bench_bare_loop" \
    --probe "$PWD/bench/truth_probe.py" \
    --scratch "$scratch/downloads" \
    --served "$scratch/served" \
    --url "http://127.0.0.1:$port/" \
    --limited-url "http://127.0.0.1:$limited_port/"
