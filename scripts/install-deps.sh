#!/usr/bin/env bash
# Installs the Debian packages that a group of tasks needs, and only those missing.
# Usage: install-deps.sh build|gtk2|gtk3|run|test|test-gtk2|test-gtk3|bench|screenshot ...
set -euo pipefail

# libxtst-dev: the bench, built with the program, types through the X server's XTEST keyboard;
# libxdamage-dev: it sees through the X server's DAMAGE extension when a window is drawn.
build=(cmake make g++ pkg-config fonts-liberation libxtst-dev libxdamage-dev)
# The toolkit a build is for: its development files.
gtk2=(libgtk2.0-dev)
gtk3=(libgtk-3-dev)
run=(axel)
# The package checks: lintian, AppStream's validator and composer (a software center's view of
# the installed tree), Pillow, which reads the icon's XPM picture as the reference, and xprop,
# which reads the window's class. tmux and pyte are the terminal emulators that output is
# compared with; wget, curl and git are tools whose output is recorded for it.
test=(xvfb xauth libgtest-dev xdotool dbus at-spi2-core python3 python3-pyatspi curl
      desktop-file-utils dpkg-dev file clang libclang-rt-14-dev llvm-14
      lintian appstream appstream-compose python3-pil x11-utils
      tmux python3-pyte python3-wcwidth wget git)
# The bridge that puts a program's widgets on the accessibility bus: GTK 2 loads it as modules
# (with gail for the widgets' accessible objects); GTK 3 has both built in and links the bridge.
test_gtk2=(libatk-adaptor libgail-common)
# Mesa's GL driver, which GTK 3 would load: the test that the window loads none needs it there.
# Weston, the compositor the GTK 3 build is tested on as a Wayland client, with its debug and
# screenshot tools; GdkPixbuf's bindings read the screenshots.
test_gtk3=(libatk-bridge2.0-0 libgl1-mesa-dri weston gir1.2-gdkpixbuf-2.0)
# sakura: a VTE terminal, the yardstick for showing much output until idle.
bench=(xterm xfonts-base zenity yad sakura)
screenshot=(xvfb xdotool imagemagick weston)

wanted=()
for group in "$@"; do
    declare -n list="${group//-/_}"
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
