#!/usr/bin/env bash
# Installs the build tree into a temporary prefix, builds examples/adweave-only against it with the
# same compiler and build type, runs it, and checks that it showed and closed an interstitial and a
# rewarded video and that its executable holds no Lumen code.
# Usage: adweave_only_test.sh CMAKE BUILD_DIR EXAMPLE_DIR CXX_COMPILER BUILD_TYPE
set -euo pipefail
cmake=$1
build=$2
example=$3
compiler=$4
type=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "adweave-only test: $1" >&2
  if [[ $# -gt 1 ]]; then
    cat "$work/$2.log" >&2
  fi
  exit 1
}

# Runs one step with its output in $work/NAME.log; on failure prints that output and stops.
step() {
  local name=$1
  shift
  "$@" >"$work/$name.log" 2>&1 || fail "$name failed: $*" "$name"
}

step install "$cmake" --install "$build" --prefix "$work/kit"
step configure "$cmake" -S "$example" -B "$work/build" -G Ninja -DCMAKE_PREFIX_PATH="$work/kit" \
  -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE="$type" \
  "-DCMAKE_CXX_FLAGS=-Wall -Wextra -Wpedantic -Wshadow -Werror"
step build "$cmake" --build "$work/build"
step run "$work/build/adweave-only" --data-dir "$work/data"
for event in "Interstitial AdShown" "Interstitial AdClosed" "RewardedVideo AdShown" \
  "RewardedVideo AdClosed"; do
  grep -q "^event: $event" "$work/run.log" || fail "no \"event: $event\" line" run
done

step symbols nm -C "$work/build/adweave-only"
grep -q "quillon::adweave::AdWeave::" "$work/symbols.log" ||
  fail "nm lists no AdWeave symbol: the Lumen check would prove nothing" symbols
if grep -E "quillon::lumen|\bLUM_" "$work/symbols.log" >"$work/lumen.log"; then
  fail "the executable holds Lumen symbols:" lumen
fi
