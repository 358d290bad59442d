#!/usr/bin/env bash
# Plays a short script in the window under Xvfb (Mesa's software OpenGL) with SDL's file audio
# output, and checks the screenshots are written as PNG files.
# Usage: window_test.sh LASSO_RANCH_EXE SCRIPT
set -euo pipefail
exe=$1
script=$2
if ! command -v xvfb-run >/dev/null; then
  echo "window test: xvfb-run is missing; install xvfb and xauth (scripts/bootstrap.sh)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# Mesa and X allocate for the process's lifetime; those are not the game's leaks.
export ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"
xvfb-run -a -s "-screen 0 1280x720x24" "$exe" play --script "$script" --data-dir "$work/data" \
  --window 1280x720 --vsync off
for shot in first.png second.png; do
  [ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' ')" = "89504e470d0a1a0a" ] ||
    { echo "window test: $shot is no PNG" >&2; exit 1; }
done
