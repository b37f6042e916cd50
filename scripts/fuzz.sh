#!/usr/bin/env bash
# Runs each fuzz target for a bounded time on a working copy of its seed corpus (the repository's corpus
# stays small). A crash, hang or sanitizer report stops with a non-zero exit; the input that caused it
# is left in BUILD/fuzz-artifacts.
set -euo pipefail

BUILD=${1:?usage: fuzz.sh BUILD_DIR [SECONDS]}
SECONDS_EACH=${2:-60}
ROOT=$(cd "$(dirname "$0")/.." && pwd)

mkdir -p "$BUILD/fuzz-artifacts"
for target in sql slip_json; do
  work="$BUILD/fuzz-corpus/$target"
  mkdir -p "$work"
  echo "== fuzz_$target for ${SECONDS_EACH} s"
  # -timeout: one input taking longer is a hang; -rss_limit_mb: a runaway allocation is a fault.
  ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen \
    "$BUILD/bin/fuzz_$target" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$BUILD/fuzz-artifacts/$target-" \
      "$work" "$ROOT/fuzz/corpus/$target"
done
