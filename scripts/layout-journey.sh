#!/usr/bin/env bash
# Prints the layout report (`layout-report`) of each screen of the journey, headless: the splash,
# the main menu and its panels, the rating dialog and a toast, the store, a sandbox rewarded ad
# (against a local back end), level and player selection, the loading screen, level 1's brief and
# first tutorial card, play and pause (level 2), the win (level 1) and the fail (level 2's time).
# Usage: scripts/layout-journey.sh [BUILD_DIR]   (default: build/release, else build/debug)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
[ -x "$build/src/lasso-ranch" ] || build=build/debug
exe=$(realpath "$build/src/lasso-ranch")
backend_exe=$(realpath "$build/src/lasso-backend")
work=$(mktemp -d)
backend_pid=""
trap '[ -z "$backend_pid" ] || kill "$backend_pid"; rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=0

# play NAME ARGS... : runs the script on stdin headless; prints its report lines.
play() {
  local name=$1
  shift
  cat >"$work/$name.txt"
  "$exe" play --headless --seed 1 --data-dir "$work/data-$name" --script "$work/$name.txt" "$@" \
    >"$work/$name.out" 2>"$work/$name.err" || { cat "$work/$name.err" >&2; exit 1; }
  grep -v '^Autopilot' "$work/$name.out" || true
}

# A report headed by the screen's name: `report NAME` as script lines.
report() {
  printf 'dump %s\nlayout-report\n' "$1"
}

play menus <<SCRIPT
frames 2
$(report SplashScreen/Canvas)
wait-scene MainMenu 10
wait 1
$(report MainMenu/Canvas)
click MainMenu/Canvas/SettingsButton
wait 1
$(report MainMenu/Canvas/SettingsScreen)
click MainMenu/Canvas/SettingsScreen/RateButton
wait 2
$(report Rate-Dialog/Canvas/RatingPanel)
drag Rate-Dialog/Canvas/RatingPanel/RatingSlider 5
click Rate-Dialog/Canvas/RatingPanel/SubmitButton
wait 1
$(report MainMenu/Canvas/NotificationToast)
wait 5
click MainMenu/Canvas/SettingsScreen/CloseButton
wait 1
click MainMenu/Canvas/GameStore
wait 1
$(report StorePanel/Canvas)
click StorePanel/Canvas/CloseButton
wait 1
click MainMenu/Canvas/ExitButton
wait 1
$(report MainMenu/Canvas/ExitScreen)
click MainMenu/Canvas/ExitScreen/NoButton
wait 1
click MainMenu/Canvas/ModeButton
frames 10
$(report MainMenu/Canvas/LoadingScreen)
wait-for MainMenu/Canvas/ModeSelection 20
wait 1
$(report MainMenu/Canvas/ModeSelection)
SCRIPT

cp -r backend-data "$work/backend"
"$backend_exe" --port 0 --data "$work/backend" --quiet >"$work/backend.out" 2>&1 &
backend_pid=$!
for _ in $(seq 50); do grep -q listening "$work/backend.out" && break; sleep 0.1; done
play ads --backend "$(sed -n 's/.*listening on //p' "$work/backend.out")" <<SCRIPT
wait-scene MainMenu 10
wait-log "[AdLoaded] : [Rewarded" 30
wait 1
click MainMenu/Canvas/CharacterselectButton
wait-for MainMenu/Canvas/Characterselect/RewardedLookButton 20
wait 1
$(report MainMenu/Canvas/Characterselect)
click MainMenu/Canvas/Characterselect/RewardedLookButton
wait-for SandboxAd 10
wait 1
$(report SandboxAd)
SCRIPT

play levels <<SCRIPT
wait-scene MainMenu 10
wait 1
click MainMenu/Canvas/PlayButton
wait-scene LevelSelection
wait 1
$(report LevelSelection/Canvas)
click LevelSelection/Canvas/LevelsPanel/1
click LevelSelection/Canvas/NextButton
wait-scene PlayerSelection
wait 1
$(report PlayerSelection/Canvas)
click PlayerSelection/Canvas/PlayLevel
wait-scene LoadingScreen
frames 10
$(report LoadingScreen/Canvas)
wait-scene GamePlay 20
wait 1
$(report GamePlay/Canvas/LevelBrief)
click GamePlay/Canvas/LevelBrief/PlayButton
wait 2
$(report GamePlay/Canvas/TutorialPanel/Card1)
SCRIPT

play play --scene GamePlay --level 2 <<SCRIPT
wait-scene GamePlay 10
wait 1
click GamePlay/Canvas/LevelBrief/PlayButton
wait 2
$(report GamePlay/Canvas)
click GamePlay/Canvas/PauseButton
wait 1
$(report GamePlay/Canvas/PauseScreen)
click GamePlay/Canvas/PauseScreen/ResumeButton
wait-for GamePlay/Canvas/ReasonPanel 160
wait 0.5
$(report GamePlay/Canvas/ReasonPanel)
wait 5
$(report GamePlay/Canvas/LevelFailed)
SCRIPT

play win --scene GamePlay --level 1 <<SCRIPT
wait-scene GamePlay 10
wait 1
autopilot 120
wait 1.5
$(report GamePlay/Canvas/LevelComplete)
SCRIPT
