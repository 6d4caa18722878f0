# Shared helpers of the end-to-end tests: a private X server, a scratch copy of data/, bounded
# waits. Every wait has a limit, so a test fails instead of hanging (a message box in the real
# binary would otherwise wait for a click forever).

set -u
# The game takes the locale's language until its options name one; these tests read its
# Indonesian whatever the machine running them speaks (a test of English says --lang en).
export LANG=C.UTF-8
unset LANGUAGE LC_ALL LC_MESSAGES
BUILD=$(cd "$1" && pwd)
SRC=$(cd "$2" && pwd)
GAME=$BUILD/bin/nullgrid
WORK=$(mktemp -d)
# The scratch copy of data/ is the game's data folder and the player's folder at once, so the
# log, the options and the lock the tests look at are all in it.
GAME_FOLDERS=(--data "$WORK/game" --user "$WORK/game")
GAME_CWD=$WORK/game
# The log the waits read and a failure shows; a test whose player's folder is elsewhere (the
# installed game's XDG folders) points it there.
APP_LOG=$WORK/game/application.log
XVFB_PID=""
GAME_PIDS=()
# Every wait below is a bound on a condition, never a pause: the limits the tests name are what a
# quiet machine needs, multiplied by this factor so that a loaded CI worker (screenshots alone can
# take seconds there) still meets them. A passing run returns as soon as its condition holds.
PATIENCE=${NG_E2E_PATIENCE:-4}

# patient SECONDS: a test's limit scaled by PATIENCE, in tenths of a second.
patient() {
  echo $(( ${1:-20} * PATIENCE * 10 ))
}

export MESA_SHADER_CACHE_DISABLE=true
export SDL_AUDIODRIVER=dummy
export HOME=$WORK/home
mkdir -p "$HOME"

cleanup() {
  # A game runs under `timeout`, which cannot pass a KILL on: the game goes first, or it would
  # outlive the test (a message box waiting for a click on a display that is gone).
  for p in "${GAME_PIDS[@]}"; do
    pkill -KILL -P "$p" 2>/dev/null
    kill -KILL "$p" 2>/dev/null
  done
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  # KEEP=FOLDER keeps the scratch folder (logs, options, profiles) of a run for a person to read.
  [ -n "${KEEP:-}" ] && cp -r "$WORK" "$KEEP"
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  if [ -f "$APP_LOG" ]; then
    echo "--- application.log (last lines)"
    tail -n 30 "$APP_LOG"
  fi
  exit 1
}

need() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 0; }
  done
}

# Our own X server on a free display number, taking clients when this returns.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.bash"
start_x() {
  xvfb_start "${1:-1280x1024x24}" "$(patient 10)" || fail "$XVFB_ERROR"
}

# A scratch copy of the game's data as its working directory.
fresh_game_dir() {
  rm -rf "$WORK/game"
  cp -r "$SRC/data" "$WORK/game"
  rm -f "$WORK/game/application.log" "$WORK/game/nullgrid.lock"
}

# start_game ARGS...: the game in the background (in GAME_CWD with GAME_FOLDERS), with those
# options; GAME_PID is its process id.
start_game() {
  # The game's own limit only stops a game left behind by a test killed outright: it lies beyond
  # every test's time limit, so on a slow machine the waits, which look at the game, decide.
  (cd "$GAME_CWD" && exec timeout -s KILL 1800 "$GAME" ${GAME_FOLDERS[@]+"${GAME_FOLDERS[@]}"} "$@") \
    >"$WORK/game.out" 2>&1 &
  GAME_PID=$!
  GAME_PIDS+=("$GAME_PID")
}

# wait_log PATTERN SECONDS: until application.log holds the fixed text PATTERN.
wait_log() {
  local limit
  limit=$(patient "${2:-20}")
  for _ in $(seq "$limit"); do
    grep -qF -- "$1" "$APP_LOG" 2>/dev/null && return 0
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
  done
  grep -qF -- "$1" "$APP_LOG" 2>/dev/null
}

# wait_exit PID SECONDS: the exit status of a background process, or fails after the limit.
wait_exit() {
  local limit
  limit=$(patient "${2:-20}")
  for _ in $(seq "$limit"); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$1" 2>/dev/null && fail "process $1 still runs after $(( limit / 10 )) s"
  wait "$1"
}

# wait_lit X Y W H SECONDS: until a screenshot shows something other than black in that box of
# the screen (screenshots are taken until then, so no fixed sleep guesses when a frame is shown).
wait_lit() {
  local limit max
  limit=$(( $(patient "${5:-20}") * 4 / 10 ))
  for _ in $(seq "$limit"); do
    if import -window root -crop "${3}x${4}+${1}+${2}" "$WORK/box.png" 2>/dev/null; then
      max=$(convert "$WORK/box.png" -colorspace Gray -format "%[fx:maxima]" info: 2>/dev/null)
      awk -v m="${max:-0}" 'BEGIN { exit !(m > 0) }' && return 0
    fi
    kill -0 "$GAME_PID" 2>/dev/null || return 1
    sleep 0.25
  done
  return 1
}
