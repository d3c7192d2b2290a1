#!/usr/bin/env bash
# Runs the end-to-end suite against an installed copy of the program.
# Usage: run_e2e.sh BUILD_DIR [PROGRAM]
# BUILD_DIR is installed into a scratch prefix and the suite drives
# <prefix>/bin/tidyFetchDesk; PROGRAM (the build tree's binary) stands in when
# the install yields none. The script always runs itself under an Xvfb of its
# own: on a display that other tests have used, the root window may still name
# an accessibility bus that has gone with them, and the bridge tries that one
# before the session's.
set -euo pipefail

if [[ $# -lt 1 ]]; then
    echo "usage: $0 BUILD_DIR [PROGRAM]" >&2
    exit 2
fi
if [[ -z ${TFD_E2E_OWN_DISPLAY:-} ]]; then
    export TFD_E2E_OWN_DISPLAY=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

here=$(cd "$(dirname "$0")" && pwd)
build_dir=$1
fallback=${2:-$build_dir/tidyFetchDesk}

prefix=$(mktemp -d -t tfd-e2e-prefix.XXXXXX)
trap 'rm -rf "$prefix"' EXIT

if cmake --install "$build_dir" --prefix "$prefix" >"$prefix/install.log" 2>&1 &&
    [[ -x $prefix/bin/tidyFetchDesk ]]; then
    program=$prefix/bin/tidyFetchDesk
else
    echo "run_e2e.sh: installing gave no bin/tidyFetchDesk; testing $fallback instead" >&2
    sed 's/^/  install: /' "$prefix/install.log" >&2
    program=$fallback
fi
echo "run_e2e.sh: testing $program"

# The accessibility bridge needs a session bus; the at-spi bus is started on demand. The
# modules that bring the bridge come from the build (TFD_GTK_MODULES, empty where the toolkit
# has it built in); GTK 2's are the default.
unset NO_AT_BRIDGE
modules=${TFD_GTK_MODULES-gail:atk-bridge}
if [[ -n $modules ]]; then
    export GTK_MODULES=$modules
else
    unset GTK_MODULES
fi
export TFD_PROGRAM=$program PYTHONDONTWRITEBYTECODE=1
# Debian's own interpreter: it is the one with pyatspi. pyatspi's wrappers call
# deprecated Atspi functions, and those warnings would only bury the results.
dbus-run-session -- /usr/bin/python3 -W ignore::DeprecationWarning \
    -m unittest discover -s "$here" -p 'test_*.py' -v
