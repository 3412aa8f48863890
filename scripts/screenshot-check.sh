#!/usr/bin/env bash
# Takes the picture of the whole-report check in the editor's real window on a
# virtual display (Xvfb, with a window manager): a report with a decimal comma
# in a JD geo, a constellation that is none of the 88 and a JD hel too far from
# its JD geo, read through the window's own "Varitim-Datei lesen" button.
#
#   docs/screenshot-check.png   the window: three marked lines and the list of findings
#
#   scripts/screenshot-check.sh            builds ./build if needed
#   VARITIM_BUILD_DIR=other scripts/screenshot-check.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
varitim_install openbox

build_dir=${VARITIM_BUILD_DIR:-build}
[ -f "$build_dir/CMakeCache.txt" ] || cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build_dir" --target varitim-screenshot -j "$(nproc)"
mkdir -p docs

# The sound lines come from the example report; lines 5, 7 and 9 carry the faults.
planted=$(mktemp)
trap 'rm -f "$planted"' EXIT
{
  head -n 4 examples/report-autumn.txt
  printf 'Cas|RZ|min|2460213,3394|60213.34102|0.0003||||C|ST-8|V|198|XKW||  \r\n'
  sed -n '8p' examples/report-autumn.txt
  printf 'Hre|TX|min|2460228.5012|60228.49838|0.0006||||C|ST-8|V|176|XKW||Wolken ab 23 Uhr  \r\n'
  sed -n '9p' examples/report-autumn.txt
  printf 'Cep|U|min|2460230.4401|60230.77843|0.0005||||C|ST-8|V|240|XKW||  \r\n'
  sed -n '10,16p' examples/report-autumn.txt
} > "$planted"

# As scripts/screenshot.sh: the report lies in an observer's folder under a
# /home of its own (a mount namespace), so the path shown says nothing about
# this machine.
export VARITIM_SHOT_BIN=$PWD/$build_dir/src/app/varitim-screenshot
export VARITIM_SHOT_REPORT=$planted
export VARITIM_SHOT_DOCS=$PWD/docs
unshare --mount --map-root-user bash -euo pipefail -c '
  mount -t tmpfs tmpfs /home
  folder=/home/beobachter/Beobachtungen/2023
  mkdir -p "$folder"
  report=$folder/Varitim_2023-11_XKW.txt
  cp "$VARITIM_SHOT_REPORT" "$report"
  export HOME=/home/beobachter
  cd "$HOME"
  xvfb-run -a -s "-screen 0 1600x1000x24" sh -c "
    openbox >/dev/null 2>&1 &
    sleep 1
    \"\$VARITIM_SHOT_BIN\" \"$report\" \"\$VARITIM_SHOT_DOCS/screenshot-check.png\" 4"
'
echo "Wrote docs/screenshot-check.png"
