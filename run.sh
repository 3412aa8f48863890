#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
varitim_build
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" = "" ]; then
  echo "No display found: run the editor under a virtual display with  xvfb-run -a ./run.sh" >&2
  exit 1
fi
exec ./build/src/app/varitim-creator "$@"
