# Shared by the install tests: the staged tree, a scratch folder that is removed however the test
# ends, and a player whose HOME and XDG folders all point into it.  Sourced with BUILD SRC STAGE.
set -u
BUILD=$(cd "$1" && pwd)
SRC=$(cd "$2" && pwd)
STAGE=$(cd "$3" && pwd)
DATA=$STAGE/share/nullgrid
WORK=$(mktemp -d)
PIDS=()

cleanup() {
  for p in "${PIDS[@]}"; do kill -KILL "$p" 2>/dev/null; done
  [ -n "${KEEP:-}" ] && cp -r "$WORK" "$KEEP"; rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  local log=$WORK/player/data/nullgrid/application.log
  if [ -f "$log" ]; then
    echo "--- application.log (last lines)"
    tail -n 30 "$log"
  fi
  exit 1
}

need() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 0; }
  done
}

# A player with nothing yet: HOME and both XDG folders in the scratch folder.
fresh_player() {
  rm -rf "$WORK/player"
  mkdir -p "$WORK/player/home"
  export HOME=$WORK/player/home XDG_DATA_HOME=$WORK/player/data
  export XDG_CONFIG_HOME=$WORK/player/config
  PLAYER=$XDG_DATA_HOME/nullgrid
  OPTIONS=$XDG_CONFIG_HOME/nullgrid/engine.ini
}

# Every file and folder below a tree with its size, time and mode: what a write would change.
listing() {
  (cd "$1" && find . -printf '%p %s %T@ %m\n' | LC_ALL=C sort)
}

export MESA_SHADER_CACHE_DISABLE=true SDL_AUDIODRIVER=dummy
