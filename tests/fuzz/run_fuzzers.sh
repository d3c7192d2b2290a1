#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time; fails on any crash,
# hang, sanitizer report or broken property. The command-line target's corpus then goes through
# the real /bin/bash as well.
# Usage: run_fuzzers.sh OUTDIR [whole_number|command_line|utf8_stream ...]   (default: all)
# Environment: FUZZ_CXX (default clang++), FUZZ_SECONDS per target (default 20).
set -euo pipefail

[[ $# -ge 1 ]] || { sed -n 's/^# Usage: //p' "$0" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
mkdir -p "$1"
out=$(cd "$1" && pwd)
shift
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(whole_number command_line utf8_stream output_queue terminal_parser)
cxx=${FUZZ_CXX:-clang++}
seconds=${FUZZ_SECONDS:-20}

command -v "$cxx" >/dev/null ||
    { echo "run_fuzzers.sh: $cxx not found (Debian packages clang, libclang-rt-14-dev)" >&2; exit 1; }

flags=(-std=c++20 -O1 -g -fno-omit-frame-pointer "-fsanitize=address,undefined"
       -fno-sanitize-recover=all -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Werror
       -I"$repo" -I"$here" -I"$repo/tests/support")

sources_of() {
    case $1 in
    whole_number) echo "$here/whole_number_reference.cpp $repo/logic/whole_number.cpp" ;;
    command_line) echo "$here/command_fields.cpp $here/shell_quote_decoder.cpp $repo/logic/command_line.cpp" ;;
    utf8_stream) echo "$here/utf8_reference.cpp $repo/logic/utf8_stream.cpp" ;;
    terminal_parser) echo "$repo/logic/terminal_parser.cpp $repo/logic/utf8_stream.cpp" ;;
    output_queue) echo "$repo/logic/output_queue.cpp $repo/logic/terminal_line.cpp $repo/logic/terminal_parser.cpp $repo/logic/area_edit.cpp $repo/logic/line_bound.cpp $repo/logic/utf8_stream.cpp" ;;
    *) echo "run_fuzzers.sh: unknown target $1" >&2; return 1 ;;
    esac
}

# Longer inputs than a field or a few chunks hold teach the fuzzer nothing; the number reader
# needs a little more than its 255-byte limit.
max_len_of() {
    case $1 in
    whole_number) echo 300 ;;
    *) echo 1024 ;;
    esac
}

build() {
    local name=$1 sources libs=()
    sources=$(sources_of "$name")
    [[ $name == utf8_stream || $name == output_queue || $name == terminal_parser ]] && read -ra libs <<<"$(pkg-config --cflags --libs glib-2.0)"
    # shellcheck disable=SC2086  # the source list is split on purpose
    "$cxx" "${flags[@]}" -fsanitize=fuzzer "$here/fuzz_$name.cpp" $sources "${libs[@]}" \
        -o "$out/bin/fuzz_$name"
}

fuzz() {
    local name=$1 corpus=$out/corpus/$1 log=$out/logs/$1.log
    # Each run starts from the committed seeds only, so the bash check below sees what this
    # run produced and takes a predictable time.
    rm -rf "$corpus" "$out/artifacts/$name"
    mkdir -p "$corpus" "$out/artifacts/$name"
    if ! "$out/bin/fuzz_$name" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
        -max_len="$(max_len_of "$name")" -print_final_stats=1 \
        -artifact_prefix="$out/artifacts/$name/" "$corpus" "$here/corpus/$name" >"$log" 2>&1; then
        tail -n 60 "$log" >&2
        echo "FAIL: fuzz_$name found a problem; the input is in $out/artifacts/$name/" >&2
        return 1
    fi
    echo "fuzz_$name: $(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}') runs," \
        "$(find "$corpus" -type f | wc -l) new corpus inputs"
}

# Every input of the run's corpus and the seeds, through the real shell in an empty folder (so
# that a command that slipped through the quoting would leave something behind), in the plain
# and in a UTF-8 locale.
bash_check() {
    local corpus=$out/corpus/command_line scratch=$out/bash-scratch
    "$cxx" "${flags[@]}" -I"$repo/tests/support" "$here/bash_words_check.cpp" \
        "$here/command_fields.cpp" "$repo/tests/support/bash_run.cpp" \
        "$repo/logic/command_line.cpp" -o "$out/bin/bash_words_check"
    rm -rf "$scratch"
    mkdir -p "$scratch"
    for locale in C C.UTF-8; do
        (cd "$scratch" && LC_ALL=$locale "$out/bin/bash_words_check" "$corpus" "$here/corpus/command_line")
    done
    if [[ -n $(ls -A "$scratch") ]]; then
        echo "FAIL: a composed command created files:" >&2
        ls -A "$scratch" >&2
        return 1
    fi
}

mkdir -p "$out/bin" "$out/logs"
status=0
for name in "${targets[@]}"; do
    build "$name" || { status=1; continue; }
    fuzz "$name" || status=1
    if [[ $name == command_line ]]; then
        bash_check || status=1
    fi
done
exit "$status"
