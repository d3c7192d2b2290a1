#!/usr/bin/env bash
# Runs the end-to-end suite against an installed copy of the program.
# Usage: run_e2e.sh [--wayland] BUILD_DIR [PROGRAM]
# BUILD_DIR is installed into a scratch prefix and the suite drives
# <prefix>/bin/tidyFetchDesk; PROGRAM (the build tree's binary) stands in when
# the install yields none. The script always runs itself under an Xvfb of its
# own: on a display that other tests have used, the root window may still name
# an accessibility bus that has gone with them, and the bridge tries that one
# before the session's.
# With --wayland it runs the suite in wayland/ instead: the program on a Weston
# compositor that the suite starts nested in that X server, with no X display of
# its own. A Wayland session needs a runtime folder; where the environment names
# none, the run makes one of its own.
set -euo pipefail

suite=
if [[ ${1:-} == --wayland ]]; then
    suite=wayland
    shift
fi
if [[ $# -lt 1 ]]; then
    echo "usage: $0 [--wayland] BUILD_DIR [PROGRAM]" >&2
    exit 2
fi
if [[ -z ${TFD_E2E_OWN_DISPLAY:-} ]]; then
    export TFD_E2E_OWN_DISPLAY=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" ${suite:+--$suite} "$@"
fi

here=$(cd "$(dirname "$0")" && pwd)
build_dir=$1
fallback=${2:-$build_dir/tidyFetchDesk}

prefix=$(mktemp -d -t tfd-e2e-prefix.XXXXXX)
runtime=
trap 'rm -rf "$prefix" ${runtime:+"$runtime"}' EXIT
if [[ -n $suite && ! -d ${XDG_RUNTIME_DIR:-} ]]; then
    runtime=$(mktemp -d -t tfd-e2e-runtime.XXXXXX) # mktemp makes it 0700, as a session's is
    export XDG_RUNTIME_DIR=$runtime
fi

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
# The Wayland suite uses the X suite's harness and texts, and the support folder's services.
export PYTHONPATH=$here:$here/../support${PYTHONPATH:+:$PYTHONPATH}
# Debian's own interpreter: it is the one with pyatspi. pyatspi's wrappers call
# deprecated Atspi functions, and those warnings would only bury the results.
dbus-run-session -- /usr/bin/python3 -W ignore::DeprecationWarning \
    -m unittest discover -s "$here${suite:+/$suite}" -p 'test_*.py' -v
