#!/usr/bin/env bash
# Runs every benchmark binary built under bench/.
set -euo pipefail
BUILD=${1:-build}
for b in "$BUILD"/bin/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b"
done
