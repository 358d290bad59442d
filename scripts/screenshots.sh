#!/usr/bin/env bash
# Makes the README's pictures under Xvfb (Mesa's software OpenGL): the splash, the main menu, the
# store, the rating dialog, level selection, a level in play with the lasso thrown, the win panel
# and the fail panel, as docs/screenshots/*.png at 960x540.
# Usage: scripts/screenshots.sh [LASSO_RANCH_EXE]   (default: build/release/src/lasso-ranch,
#        else build/debug/src/lasso-ranch)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
exe=${1:-}
if [ -z "$exe" ]; then
  exe=build/release/src/lasso-ranch
  [ -x "$exe" ] || exe=build/debug/src/lasso-ranch
fi
exe=$(realpath "$exe")
out="$root/docs/screenshots"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy

# play NAME ARGS... : runs the script $work/NAME.txt in a 960x540 window.
play() {
  local name=$1
  shift
  xvfb-run -a -s "-screen 0 960x540x24" "$exe" play --script "$work/$name.txt" \
    --data-dir "$work/data-$name" --window 960x540 --vsync off "$@" >"$work/$name.log" 2>&1 ||
    { cat "$work/$name.log" >&2; exit 1; }
}

cat >"$work/menus.txt" <<SCRIPT
wait-scene SplashScreen 10
frames 30
screenshot $out/splash.png
wait-scene MainMenu 10
wait 1
screenshot $out/menu.png
click MainMenu/Canvas/GameStore
wait 1
screenshot $out/store.png
SCRIPT
play menus

cat >"$work/rating.txt" <<SCRIPT
wait-scene MainMenu 10
wait 1
click MainMenu/Canvas/SettingsButton
wait 1
click MainMenu/Canvas/SettingsScreen/RateButton
wait 1
drag Rate-Dialog/Canvas/RatingPanel/RatingSlider 3
wait 0.5
screenshot $out/rating.png
SCRIPT
play rating

cat >"$work/levels.txt" <<SCRIPT
wait-scene MainMenu 10
wait 1
click MainMenu/Canvas/PlayButton
wait-scene LevelSelection 10
wait 1
click LevelSelection/Canvas/LevelsPanel/1
wait 0.5
screenshot $out/levels.png
SCRIPT
play levels

cat >"$work/level.txt" <<SCRIPT
wait-scene GamePlay 10
wait 1
click GamePlay/Canvas/LevelBrief/PlayButton
wait 1.5
press Throw
wait 0.45
screenshot $out/level.png
SCRIPT
play level --scene GamePlay --level 3 --seed 1

cat >"$work/win.txt" <<SCRIPT
wait-scene GamePlay 10
wait 1
autopilot 120
wait 1.5
screenshot $out/win.png
SCRIPT
play win --scene GamePlay --level 1 --seed 1

cat >"$work/failed.txt" <<SCRIPT
wait-scene GamePlay 10
wait 1
click GamePlay/Canvas/LevelBrief/PlayButton
wait-for GamePlay/Canvas/ReasonPanel 160
wait 1
screenshot $out/failed.png
SCRIPT
play failed --scene GamePlay --level 8 --seed 1
ls -l "$out"
