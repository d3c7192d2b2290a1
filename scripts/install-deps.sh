#!/usr/bin/env bash
# Installs the Debian packages that a group of tasks needs, and only those missing.
# Usage: install-deps.sh build|run|test|bench|screenshot ...
set -euo pipefail

build=(cmake make g++ pkg-config libgtk2.0-dev fonts-liberation)
run=(axel)
test=(xvfb xauth libgtest-dev xdotool dbus at-spi2-core libatk-adaptor libgail-common
      python3 python3-pyatspi desktop-file-utils dpkg-dev file clang libclang-rt-14-dev
      llvm-14)
bench=(xterm xfonts-base zenity yad)
screenshot=(xvfb xdotool imagemagick)

wanted=()
for group in "$@"; do
    declare -n list="$group"
    wanted+=("${list[@]}")
done

missing=()
for pkg in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [[ $status == "install ok installed" ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null; then
        echo "Cannot install ${missing[*]}: not root, and sudo is not installed." >&2
        echo "Install them as root (apt-get install ${missing[*]}), or install sudo." >&2
        exit 1
    fi
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
