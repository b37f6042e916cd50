#!/usr/bin/env bash
# Starts the program for a user. Until the host program is built, runs the command-line tool.
set -euo pipefail
BUILD=${1:-build}
if [ -x "$BUILD/bin/korva-host" ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    shots="$BUILD/screenshots/run"
    mkdir -p "$shots"
    echo "No display: running under Xvfb; screenshots go to $shots"
    exec env -u QT_QPA_PLATFORM xvfb-run -a -s '-screen 0 1280x1024x24' "$BUILD/bin/korva-host" --screenshot "$shots" "${@:2}"
  fi
  exec "$BUILD/bin/korva-host" "${@:2}"
fi
exec "$BUILD/bin/faturacte" --help
