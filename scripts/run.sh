#!/usr/bin/env bash
# Builds the release preset and runs the game; arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target lasso-ranch
exec build/release/src/lasso-ranch "$@"
