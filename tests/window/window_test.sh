#!/usr/bin/env bash
# Plays a script in the window under Xvfb (Mesa's software OpenGL) with SDL's file audio output,
# then checks the menu and level pictures show something and differ, and the menu music sounds.
# Usage: window_test.sh LASSO_RANCH_EXE WINDOW_CHECK_EXE SCRIPT
set -euo pipefail
exe=$1
check=$2
script=$3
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
"$check" pictures menu.png level.png
# The menus play their loop for a few seconds on end; the cues alone are shorter.
"$check" sound audio.raw 2
