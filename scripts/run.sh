#!/usr/bin/env bash
# Starts the program for a user: korva-host opens (creating it with demo data if absent) the embedded ERP
# database and the CT-e invoicing module. Without a display it runs under Xvfb, saves a picture of each
# window and closes after a few seconds.
set -euo pipefail
BUILD=${1:-build}
shift || true
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  shots="$BUILD/screenshots/run"
  mkdir -p "$shots"
  echo "No display: running under Xvfb for ${KORVA_RUN_SECONDS:-10} s; screenshots go to $shots"
  env -u QT_QPA_PLATFORM xvfb-run -a -s '-screen 0 1280x1024x24' \
    "$BUILD/bin/korva-host" --screenshot "$shots" --auto-exit "${KORVA_RUN_SECONDS:-10}" "$@"
  ls "$shots"
  exit 0
fi
exec "$BUILD/bin/korva-host" --menu "$@"
