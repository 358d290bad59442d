#!/usr/bin/env bash
# A long headless run: the autopilot plays LEVELS levels (default 10,000) from level 1 on the
# virtual clock and reports, every 100 levels, the objects, components, routines, event
# subscriptions, open files and resident memory the process holds. Builds the release preset
# first.
set -euo pipefail
cd "$(dirname "$0")/.."
levels="${1:-10000}"
bash scripts/bootstrap.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target lasso-ranch
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
build/release/src/lasso-ranch play --headless --scene GamePlay --level 1 --autopilot \
  --levels "$levels" --seconds 1e9 --seed 1 --data-dir "$data" 2>/dev/null | grep "levels:"
