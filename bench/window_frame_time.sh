#!/usr/bin/env bash
# Frame time of level 10 in the window under Xvfb with Mesa's software OpenGL (llvmpipe), at
# 1280x720 with vsync off and no frame cap: after a warm-up, the rider turns for SECONDS while
# every frame's wall time is taken; prints the "Frame times: ..." line of those frames (mean and
# 95th percentile).
# Usage: bench/window_frame_time.sh [SECONDS] [LASSO_RANCH_EXE]
#        (default 20 s and build/release/src/lasso-ranch)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
exe=$(realpath "${2:-build/release/src/lasso-ranch}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/bench.txt" <<SCRIPT
wait-scene GamePlay 20
wait 1
click GamePlay/Canvas/LevelBrief/PlayButton
wait 2
frame-times
axis Horizontal 0.5 $seconds
frame-times
SCRIPT
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
xvfb-run -a -s "-screen 0 1280x720x24" "$exe" play --scene GamePlay --level 10 --seed 1 \
  --window 1280x720 --vsync off --frame-cap off --script "$work/bench.txt" \
  --data-dir "$work/data" >"$work/out.txt" 2>"$work/err.txt" ||
  { cat "$work/err.txt" >&2; exit 1; }
grep -m 1 "OpenGL renderer:" "$work/err.txt" || true
grep "Frame times:" "$work/out.txt" | tail -1
