#!/usr/bin/env bash
# The monkey for millions of frames, outside the test run: one seed after another, each for a
# stretch of frames, until the total is played; it stops at the first finding and names the seed
# that replays it. Works in the plain tree (fast) and in the sanitizer tree (build-asan).
#   tests/monkey/long-run.sh BUILD_DIR [TOTAL_FRAMES] [FRAMES_PER_SEED] [FIRST_SEED]
set -euo pipefail
build=${1:?usage: long-run.sh BUILD_DIR [TOTAL_FRAMES] [FRAMES_PER_SEED] [FIRST_SEED]}
total=${2:-2000000}
per=${3:-250000}
seed=${4:-$(( $(date +%s) % 1000000 ))}
monkey=$build/bin/nullgrid-monkey
[ -x "$monkey" ] || { echo "long-run.sh: no $monkey (build the nullgrid-monkey target)" >&2; exit 2; }
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

played=0 menus=0 runs=0
start=$(date +%s)
while [ "$played" -lt "$total" ]; do
  log=$(mktemp)
  if ! "$monkey" --seed "$seed" --frames "$per" >"$log" 2>&1; then
    cat "$log"
    echo "long-run.sh: FINDING with seed $seed after $played frames of earlier seeds;" \
         "replay: $monkey --seed $seed --frames $per" >&2
    rm -f "$log"
    exit 1
  fi
  line=$(grep '^monkey: [0-9]* frames' "$log")
  rm -f "$log"
  echo "seed $seed: ${line#monkey: }"
  set -- $line
  in_menus=${4#"("}
  played=$((played + $2))
  menus=$((menus + in_menus))
  runs=$((runs + 1))
  seed=$((seed + 1))
done
echo "long-run.sh: $played frames ($menus in menus) in $runs runs, $(( $(date +%s) - start )) s, no finding"
