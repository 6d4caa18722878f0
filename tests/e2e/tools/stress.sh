#!/usr/bin/env bash
# Runs end-to-end tests many times in a row on a loaded machine: two CPU hogs run beside them the
# whole time, as on a busy CI worker. Any failure keeps its output and ends the run with 1.
# Usage: tests/e2e/tools/stress.sh BUILD SRC [RUNS] [TEST ...]
#   TEST: a name such as nullgrid_walk (tests/e2e/NAME.sh), or install.NAME for an install test
#   that needs a display (tests/install/NAME.sh on the staged tree: run `ctest -R install.stage`
#   first). All of tests/e2e/*.sh and install.installed_game by default.
# Each test's line gives its passes, the wall time per run (min/median/max, seconds) and the
# load average when its last run ended.
set -u
BUILD=$(cd "$1" && pwd)
SRC=$(cd "$2" && pwd)
RUNS=${3:-20}
shift 3 2>/dev/null || shift $#
tests=("$@")
if [ ${#tests[@]} -eq 0 ]; then
  for f in "$SRC"/tests/e2e/*.sh; do tests+=("$(basename "$f" .sh)"); done
  tests+=(install.installed_game)
fi
LOGS=$BUILD/e2e-stress
mkdir -p "$LOGS"

# command_of TEST: CMD, the command line that runs one test.
command_of() {
  case $1 in
    install.*) CMD=(bash "$SRC/tests/install/${1#install.}.sh" "$BUILD" "$SRC" "$BUILD/install-stage") ;;
    *) CMD=(bash "$SRC/tests/e2e/$1.sh" "$BUILD" "$SRC") ;;
  esac
}
for t in "${tests[@]}"; do
  if [[ $t == install.* ]] && [ ! -x "$BUILD/install-stage/bin/nullgrid" ]; then
    echo "$t needs the staged install: ctest --test-dir $BUILD -R install.stage"
    exit 2
  fi
done

# NG_STRESS_HOGS=0 for the second of two runs side by side: the first one's hogs load both.
hogs=()
for _ in $(seq "${NG_STRESS_HOGS:-2}"); do
  (while :; do :; done) &
  hogs+=($!)
done
trap '[ ${#hogs[@]} -gt 0 ] && kill "${hogs[@]}" 2>/dev/null' EXIT

failed=0
for t in "${tests[@]}"; do
  pass=0 times=()
  command_of "$t"
  for i in $(seq "$RUNS"); do
    start=$SECONDS
    if "${CMD[@]}" >"$LOGS/$t-$i.log" 2>&1; then
      pass=$(( pass + 1 ))
      rm -f "$LOGS/$t-$i.log"
    else
      failed=1
      echo "$t run $i FAILED: $LOGS/$t-$i.log"
      tail -n 5 "$LOGS/$t-$i.log"
    fi
    times+=($(( SECONDS - start )))
  done
  sorted=($(printf '%s\n' "${times[@]}" | sort -n))
  n=${#sorted[@]}
  echo "$t: $pass/$RUNS passed; seconds per run min ${sorted[0]} median ${sorted[$(( n / 2 ))]}" \
    "max ${sorted[$(( n - 1 ))]}; load average $(cut -d' ' -f1-3 /proc/loadavg)"
done
exit $failed
