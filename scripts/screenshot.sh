#!/usr/bin/env bash
# Takes docs/screenshot.png: the editor's real window on a virtual display
# (Xvfb), with the example report read through its own "Varitim-Datei lesen"
# button and the form on the line with a remark.
#
#   scripts/screenshot.sh            builds ./build if needed
#   VARITIM_BUILD_DIR=other scripts/screenshot.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

build_dir=${VARITIM_BUILD_DIR:-build}
example=examples/report-autumn.txt
if [ ! -f "$example" ]; then
  echo "The example report $example is missing." >&2
  exit 1
fi

[ -f "$build_dir/CMakeCache.txt" ] || cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build_dir" --target varitim-screenshot -j "$(nproc)"

# A copy in a folder of its own, so that the path shown in the window says
# nothing about this machine.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Berichte"
cp "$example" "$work/Berichte/Varitim_2023-10_XKW.txt"

mkdir -p docs
xvfb-run -a -s "-screen 0 1600x1000x24" \
  "$build_dir/src/app/varitim-screenshot" "$work/Berichte/Varitim_2023-10_XKW.txt" docs/screenshot.png 6
echo "Wrote docs/screenshot.png"
