# Shared by the install tests, on top of the end-to-end tests' library (the scratch folder removed
# however the test ends, the failure message, the X server started the robust way, bounded waits):
# the staged tree, and a player whose HOME and XDG folders all point into the scratch folder.
# Sourced with BUILD SRC STAGE.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib/common.bash"
STAGE=$(cd "$3" && pwd)
DATA=$STAGE/share/nullgrid
GAME=$STAGE/bin/nullgrid
# The installed game is started from / with no folders named, as a desktop starts it.
GAME_CWD=/
GAME_FOLDERS=()

# A player with nothing yet: HOME and both XDG folders in the scratch folder.
fresh_player() {
  rm -rf "$WORK/player"
  mkdir -p "$WORK/player/home"
  export HOME=$WORK/player/home XDG_DATA_HOME=$WORK/player/data
  export XDG_CONFIG_HOME=$WORK/player/config
  PLAYER=$XDG_DATA_HOME/nullgrid
  OPTIONS=$XDG_CONFIG_HOME/nullgrid/engine.ini
  APP_LOG=$PLAYER/application.log
}

# Every file and folder below a tree with its size, time and mode: what a write would change.
listing() {
  (cd "$1" && find . -printf '%p %s %T@ %m\n' | LC_ALL=C sort)
}
