#!/usr/bin/env bash
# Prints the toolkit a build uses when none is asked for: gtk2 while GTK 2's development files
# are installed or offered by the package sources, gtk3 otherwise (and says so in one line).
set -euo pipefail

installed() {
    [[ $(dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true) == "install ok installed" ]]
}
offered() {
    local candidate
    candidate=$(apt-cache policy "$1" 2>/dev/null | awk '/Candidate:/ { print $2 }')
    [[ -n $candidate && $candidate != "(none)" ]]
}

if installed libgtk2.0-dev || offered libgtk2.0-dev; then
    echo gtk2
else
    echo "The package sources offer no GTK 2 development files (libgtk2.0-dev): building for GTK 3." >&2
    echo gtk3
fi
