#!/usr/bin/env bash
# Installs the build tree into a scratch prefix and checks what arrived there.
# Usage: check_install.sh BUILD_DIR SCRATCH_DIR
set -euo pipefail

build=$1
scratch=$2
here=$(dirname "$0")

rm -rf "$scratch"
mkdir -p "$scratch"
cmake --install "$build" --prefix "$scratch/usr" >"$scratch/install.log"
bash "$here/check_tree.sh" "$scratch/usr"
