#!/usr/bin/env bash
# The AppStream metadata as a build with the project's public address makes it: still valid,
# with the screenshots in docs/ named below that address.
# Usage: check_metainfo_url.sh SOURCE_DIR SCRATCH_DIR VERSION
set -euo pipefail

source=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"
metainfo=$scratch/tidyFetchDesk.metainfo.xml
url=https://tidyfetchdesk.example.org
cmake -DTEMPLATE="$source/packaging/tidyFetchDesk.metainfo.xml.in" -DOUTPUT="$metainfo" \
    -DVERSION="$3" -DPUBLIC_URL="$url/" -P "$source/packaging/render_metainfo.cmake"
appstreamcli validate --no-net "$metainfo"
status=0
for shot in "$source"/docs/screenshot*.png; do
    grep -qF "<image>$url/docs/$(basename "$shot")</image>" "$metainfo" ||
        { echo "FAIL: no screenshot $(basename "$shot")" >&2; status=1; }
done
[[ $(grep -c '<image>' "$metainfo") == $(ls "$source"/docs/screenshot*.png | wc -l) ]] ||
    { echo "FAIL: screenshots that docs/ has not" >&2; status=1; }
exit "$status"
