#!/usr/bin/env bash
# Makes the game's music loops and sound cues under assets/resources/Audio/, and the record that
# names them with their lengths (Sounds.json). Every sound is synthesised here with sox from
# plain tones (pluck, sine, square, noise); nothing is sampled. The output is committed, so the
# build needs no sox; re-run this after changing a sound.
# Usage: scripts/make-sounds.sh
set -euo pipefail
cd "$(dirname "$0")/.."
out=assets/resources/Audio
rate=22050
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# note NAME SECONDS VOICE PITCH... : one note (or chord) as $work/NAME.wav, faded out at its end.
note() {
  local name=$1 seconds=$2 voice=$3
  shift 3
  local voices=()
  for pitch in "$@"; do voices+=("$voice" "$pitch"); done
  sox -q -n -r "$rate" -c 1 "$work/$name.wav" synth "$seconds" "${voices[@]}" \
    fade q 0.005 "$seconds" "$(awk "BEGIN { print $seconds * 0.6 }")" gain -n -6
}

# tune NAME VOICE SECONDS_PER_NOTE PITCH... : the notes one after another ("-" rests).
tune() {
  local name=$1 voice=$2 step=$3
  shift 3
  local parts=() i=0
  for pitch in "$@"; do
    if [ "$pitch" = - ]; then
      sox -q -n -r "$rate" -c 1 "$work/$name-$i.wav" trim 0 "$step"
    else
      note "$name-$i" "$step" "$voice" "$pitch"
    fi
    parts+=("$work/$name-$i.wav")
    i=$((i + 1))
  done
  sox -q "${parts[@]}" "$work/$name.wav"
}

# encode NAME : $work/NAME.wav as $out/NAME.ogg.
encode() {
  sox -q "$work/$1.wav" -C 2 "$out/$1.ogg"
}

# Music: a slow plucked walk over a fourth-fifth bass for the menus, a quicker square-wave
# gallop for the levels; each loops on its last note.
tune MenusTop pluck 0.25 C4 E4 G4 E4 A3 C4 E4 C4 F3 A3 C4 A3 G3 B3 D4 B3 \
  C4 E4 G4 E4 A3 C4 E4 C4 F3 A3 C4 A3 G3 D4 G4 -
tune MenusBass sine 1 C2 A1 F1 G1 C2 A1 F1 G1
sox -q -m "$work/MenusTop.wav" "$work/MenusBass.wav" "$work/MenusMusic.wav" gain -n -3
encode MenusMusic

tune GamePlayTop square 0.125 G4 - G4 B4 D5 - B4 - A4 - A4 C5 E5 - C5 - \
  G4 - G4 B4 D5 - G5 - F#5 - D5 - A4 - D5 -
tune GamePlayBass pluck 0.25 G2 D3 G2 D3 A2 E3 A2 E3 G2 D3 G2 D3 D2 A2 D2 A2
sox -q -m "$work/GamePlayTop.wav" "$work/GamePlayBass.wav" "$work/GamePlayMusic.wav" \
  gain -n -3
encode GamePlayMusic

# Cues.
tune SplashScreen pluck 0.2 C4 G4 C5 E5 G5
encode SplashScreen
note ButtonPress 0.08 sine 880
encode ButtonPress
tune CountDown sine 0.25 660 - 660 - 660 - 1320
encode CountDown
tune LevelComplete pluck 0.15 C5 E5 G5 C6 - C6
encode LevelComplete
tune LevelFailed square 0.3 G3 F#3 F3 E3
encode LevelFailed
tune VirtualItemPurchase sine 0.07 B5 E6 B6
encode VirtualItemPurchase

# The record: each cue's clip (its resource path) and length, the loop levels and the fade.
clip() {
  printf '  "%s": { "Name": "Audio/%s", "Length": %s }' "$1" "$1" "$(soxi -D "$out/$1.ogg")"
}
{
  echo "{"
  echo '  "SoundFadeDuration": 0.5,'
  echo '  "MenusMusicVolume": 0.8,'
  echo '  "GamePlayVolume": 0.6,'
  clip SplashScreen && echo ","
  clip MenusMusic && echo ","
  clip GamePlayMusic && echo ","
  clip LevelComplete && echo ","
  clip LevelFailed && echo ","
  clip CountDown && echo ","
  clip ButtonPress && echo ","
  clip VirtualItemPurchase && echo
  echo "}"
} >"$out/Sounds.json"
