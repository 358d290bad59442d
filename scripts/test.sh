#!/usr/bin/env bash
# Builds a preset and runs every test: without an argument the debug preset (sanitizers on);
# `scripts/test.sh release` the optimised release preset.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-debug}"
case "$preset" in
  debug | release) ;;
  *) echo "usage: scripts/test.sh [release]" >&2; exit 2 ;;
esac
bash scripts/bootstrap.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)"
