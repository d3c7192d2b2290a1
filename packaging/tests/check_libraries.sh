#!/usr/bin/env bash
# Checks that the program links the GTK it was built for and no library of the other one: a
# GTK 3 program that pulled in GTK 2 as well would break as soon as both register their types.
# Usage: check_libraries.sh PROGRAM gtk2|gtk3
set -euo pipefail

program=$1
toolkit=$2
libraries=$(ldd "$program")
case $toolkit in
gtk2) wanted='libgtk-x11-2\.0\.so' unwanted='lib(gtk|gdk)-3\.so' ;;
gtk3) wanted='libgtk-3\.so' unwanted='lib(gtk|gdk)-x11-2\.0\.so|libgailutil\.so' ;;
*) echo "usage: $0 PROGRAM gtk2|gtk3" >&2; exit 2 ;;
esac
status=0
grep -qE "$wanted" <<<"$libraries" || { echo "FAIL: $program links no $wanted" >&2; status=1; }
if found=$(grep -E "$unwanted" <<<"$libraries"); then
    echo "FAIL: $program links the other toolkit:"$'\n'"$found" >&2
    status=1
fi
exit "$status"
