#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and runs with. Idempotent:
# does nothing when every package is already present. `--fuzz` adds clang and its libFuzzer runtime
# (only `make fuzz` needs them); `--package` the tools that build and check the Debian package
# (`make package`, `make test-package`); `--postgres` the PostgreSQL server (the throwaway test cluster of
# scripts/pg-cluster.sh; the client library the database layer links is in the default list). xdotool and
# openbox drive the program under a real window manager when a person checks it (a session's look).
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libsqlite3-dev libqpdf-dev zlib1g-dev
  libxlsxwriter-dev libzint-dev xvfb xauth poppler-utils qt6-tools-dev qt6-l10n-tools
  qt6-translations-l10n fonts-liberation2 x11-apps imagemagick zbar-tools libbenchmark-dev libxkbcommon-dev
  libcurl4-openssl-dev libgmime-3.0-dev python3-aiosmtpd libpq-dev libsodium-dev xdotool openbox x11-utils
  libpoppler-qt6-dev
)
case "${1:-}" in
  --fuzz) PACKAGES+=(clang libclang-rt-dev) ;;
  --package) PACKAGES+=(dpkg-dev fakeroot file help2man lintian desktop-file-utils) ;;
  --postgres) PACKAGES+=(postgresql) ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -o DPkg::Lock::Timeout=600 -qq
$SUDO apt-get install -y -qq -o DPkg::Lock::Timeout=600 --no-install-recommends "${missing[@]}"
