#!/usr/bin/env bash
# The installed game, started from / as a desktop would start it, for a player with nothing yet
# (HOME and the XDG folders in a scratch folder) and the installed data folder read-only: the main
# menu, the player's own two-level story chosen in the story list, a new profile, the first level
# won (the profile is saved), the second too, back to the main menu and out through "Keluar". The profile, the options and the log are in the XDG folders, nothing
# else was written (the staged tree is listed before and after, the scratch HOME stays empty), and
# a second start offers the profile. Real X key presses and clicks on a 1280 x 1024 Xvfb display.
# Usage: installed_game.sh BUILD SRC STAGE
source "$(dirname "$0")/lib.bash"
need Xvfb xdotool
GAME=$STAGE/bin/nullgrid
[ -x "$GAME" ] || { echo "SKIP: no $GAME"; exit 0; }

fd=$WORK/display
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fd" 2>/dev/null &
PIDS+=($!)
for _ in $(seq 100); do [ -s "$fd" ] && break; sleep 0.1; done
[ -s "$fd" ] || fail "Xvfb did not start"
export DISPLAY=:$(head -n 1 "$fd")

fresh_player
LOG=$PLAYER/application.log
mkdir -p "$PLAYER"
cp -r "$SRC/tests/install/fixtures/." "$PLAYER/"
chmod -R a-w "$DATA"
trap 'chmod -R u+w "$DATA"; cleanup' EXIT
before=$(listing "$STAGE")

start() {
  (cd / && exec timeout -s KILL 300 "$GAME") >"$WORK/game.out" 2>&1 &
  GAME_PID=$!
  PIDS+=("$GAME_PID")
}

# wait_log TEXT N SECONDS: until the log holds TEXT at least N times. The text "MENU" stands for
# the first track of the menu's playlist being loaded: the main menu's start.
wait_log() {
  local pattern=(-F -- "$1")
  [ "$1" = MENU ] && pattern=(-E -- 'loadPlayList\(\) - \(1/[0-9]+\) nullgrid-menu-')
  for _ in $(seq $(( $3 * 10 ))); do
    local c
    c=$(grep -c "${pattern[@]}" "$LOG" 2>/dev/null)
    [ "${c:-0}" -ge "$2" ] && return 0
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
  done
  return 1
}

# until_log TEXT N TRIES COMMAND...: runs COMMAND until the log holds TEXT N times. The screens
# between a level's start and its play (the intro's typing, the results) log nothing of their
# own, so the keys that lead through them are pressed again until what lies behind them shows.
until_log() {
  local text=$1 n=$2 tries=$3
  shift 3
  for _ in $(seq "$tries"); do
    "$@"
    wait_log "$text" "$n" 3 && return 0
  done
  return 1
}

enter() { xdotool key Return; }
# Return leaves the intro (or does nothing on an empty console line); then the command.
next_level() {
  xdotool key Return
  sleep 0.5
  xdotool type --delay 100 nextlevel
  xdotool key Return
}

click() {
  xdotool mousemove "$1" "$2"
  sleep 0.3
  xdotool click 1
  sleep 0.5
}

start
xdotool mousemove 3 3
wait_log MENU 1 60 || fail "no main menu"
grep -qF "Folders - data [$DATA], player [$PLAYER], options [$XDG_CONFIG_HOME/nullgrid]" "$LOG" ||
  fail "the log does not name the installed data folder and the XDG folders"

# The story list (third main menu entry) offers the player's story as its third entry.
click 400 415
click 400 415
wait_log "setGameMod() - [rumah-sendiri.mod]" 1 20 || fail "the player's story was not chosen"

# A new profile (first entry), "tamu", and the first level. Its one target (money of at least 0)
# is reached at once: nextlevel, the countdown, the results, and Enter saves the profile.
click 400 365
xdotool type --delay 120 tamu
xdotool key Return
wait_log " init new game..." 1 30 || fail "the first level did not start"
until_log "switch to MODE_LEVELCOMPLETED_WAIT" 1 15 next_level || fail "the first level did not end"
until_log "saveGame(zem-savegames/tamu.profile) ...done" 1 30 enter || fail "no profile saved"

# The second and last level the same way; the story's end leads back to the main menu, where
# "Keluar" (its sixth entry) writes the options and ends the game.
wait_log " init new game..." 2 30 || fail "the second level did not start"
until_log "switch to MODE_LEVELCOMPLETED_WAIT" 2 15 next_level || fail "the second level did not end"
until_log MENU 2 40 enter || fail "the story's end did not lead to the main menu"
sleep 1
click 465 490
for _ in $(seq 300); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
wait "$GAME_PID"
rc=$?
[ "$rc" = 0 ] || fail "the game exited with $rc: $(tail -n 5 "$WORK/game.out")"

# Where everything went.
[ -f "$PLAYER/zem-savegames/tamu.profile" ] || fail "no profile in $PLAYER/zem-savegames"
# The second save (after level 1 was won) keeps the first as the profile's backup.
[ -f "$OPTIONS" ] || fail "no options file $OPTIONS"
grep -qx "mod rumah-sendiri.mod" "$OPTIONS" || fail "the options do not name the chosen story"
grep -qF "zemLog::~zemLog() - log file closed.." "$LOG" || fail "the log was not closed in $PLAYER"
[ "$before" = "$(listing "$STAGE")" ] || {
  diff <(echo "$before") <(listing "$STAGE") | head -n 10
  fail "the installed tree changed"
}
[ -z "$(ls -A "$HOME")" ] || fail "something was written into HOME: $(ls -A "$HOME")"
written=$(cd "$WORK/player" && find . -type f ! -path './data/nullgrid/zem-stories/*' \
  ! -name rumah-sendiri.mod | LC_ALL=C sort | tr '\n' ' ')
[ "$written" = "./config/nullgrid/engine.ini ./data/nullgrid/application.log ./data/nullgrid/nullgrid.lock ./data/nullgrid/zem-savegames/tamu.profile ./data/nullgrid/zem-savegames/tamu.profile.bak " ] ||
  fail "unexpected files in the player's folders: $written"

# A second start offers the profile: the profile list (second entry) reads and accepts it.
start
xdotool mousemove 3 3
wait_log MENU 1 60 || fail "no main menu on the second start"
until_log "validateSaveGame(zem-savegames/tamu.profile) - ok" 1 10 click 400 390 ||
  fail "the second start did not offer the profile"
kill -TERM "$GAME_PID"
wait "$GAME_PID"
echo "ok"
