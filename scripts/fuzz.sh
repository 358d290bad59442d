#!/usr/bin/env bash
# Builds the fuzz preset and runs every libFuzzer target for SECONDS each (default 10) on a copy of
# its seed corpus. Exits non-zero when a target finds a crash, a leak, a timeout or a failed
# oracle; the input is kept in build/fuzz/findings/. LASSO_FUZZ_JOBS targets run at once
# (default 1).
#   scripts/fuzz.sh [SECONDS] [TARGET...]     e.g. scripts/fuzz.sh 60 save_file record
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"
shift || true
jobs="${LASSO_FUZZ_JOBS:-1}"

bash scripts/bootstrap.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for source in fuzz/*_fuzz.cpp; do
    name="$(basename "$source" .cpp)"
    names+=("${name%_fuzz}")
  done
fi

out="build/fuzz/runs"
rm -rf "$out"
mkdir -p "$out" build/fuzz/findings
# The targets write their files in a temporary folder: keep it in memory when there is one.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm

# Runs one target; its log is $out/NAME.log.
run_one() {
  local name="$1"
  local corpus="$out/$name.corpus"
  mkdir -p "$corpus"
  cp -r "fuzz/corpus/$name/." "$corpus/"
  if "build/fuzz/fuzz/${name}_fuzz" "$corpus" -max_total_time="$seconds" -timeout=10 \
       -dict=fuzz/json.dict -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$name-" \
       >"$out/$name.log" 2>&1; then
    echo "ok" >"$out/$name.result"
  else
    echo "FAILED" >"$out/$name.result"
  fi
}

running=0
for name in "${names[@]}"; do
  [ -d "fuzz/corpus/$name" ] || { echo "fuzz: no target $name" >&2; exit 2; }
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

failed=()
for name in "${names[@]}"; do
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$name.log" | tail -1)"
  printf '%-18s %-6s %s executions\n' "$name" "$(cat "$out/$name.result")" "${runs:-?}"
  if [ "$(cat "$out/$name.result")" != "ok" ]; then
    failed+=("$name")
    tail -n 40 "$out/$name.log" >&2
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: finding in ${failed[*]} (inputs in build/fuzz/findings/, logs in $out/)" >&2
  exit 1
fi
