#!/usr/bin/env bash
# Runs end-to-end tests many times in a row on a loaded machine: two CPU hogs run beside them the
# whole time, as on a busy CI worker. Any failure keeps its output and ends the run with 1.
# Usage: tests/e2e/tools/stress.sh BUILD SRC [RUNS] [TEST ...]   (TEST: a name such as
# nullgrid_walk; all of tests/e2e/*.sh by default)
set -u
BUILD=$(cd "$1" && pwd)
SRC=$(cd "$2" && pwd)
RUNS=${3:-20}
shift 3 2>/dev/null || shift $#
tests=("$@")
if [ ${#tests[@]} -eq 0 ]; then
  for f in "$SRC"/tests/e2e/*.sh; do tests+=("$(basename "$f" .sh)"); done
fi
LOGS=$BUILD/e2e-stress
mkdir -p "$LOGS"

hogs=()
for _ in 1 2; do
  (while :; do :; done) &
  hogs+=($!)
done
trap 'kill "${hogs[@]}" 2>/dev/null' EXIT

failed=0
for t in "${tests[@]}"; do
  pass=0 times=()
  for i in $(seq "$RUNS"); do
    start=$SECONDS
    if bash "$SRC/tests/e2e/$t.sh" "$BUILD" "$SRC" >"$LOGS/$t-$i.log" 2>&1; then
      pass=$(( pass + 1 ))
      rm -f "$LOGS/$t-$i.log"
    else
      failed=1
      echo "$t run $i FAILED: $LOGS/$t-$i.log"
      tail -n 5 "$LOGS/$t-$i.log"
    fi
    times+=($(( SECONDS - start )))
  done
  sorted=$(printf '%s\n' "${times[@]}" | sort -n | tr '\n' ' ')
  echo "$t: $pass/$RUNS passed; seconds per run, sorted: $sorted"
done
exit $failed
