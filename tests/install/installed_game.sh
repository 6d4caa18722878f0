#!/usr/bin/env bash
# The installed game, started from / as a desktop would start it, for a player with nothing yet
# (HOME and the XDG folders in a scratch folder) and the installed data folder read-only: the main
# menu, the player's own story chosen in the story list, a new profile, the first level won, the
# quit question, "Keluar". The profile, the options and the log are in the XDG folders, nothing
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

# wait_log TEXT N SECONDS: until the log holds TEXT at least N times.
wait_log() {
  for _ in $(seq $(( $3 * 10 ))); do
    [ "$(grep -cF -- "$1" "$LOG" 2>/dev/null)" -ge "$2" ] && return 0
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
  done
  return 1
}

# press_until TEXT N SECONDS KEY: presses KEY every second until the log holds TEXT N times.
press_until() {
  for _ in $(seq "$3"); do
    wait_log "$1" "$2" 1 && return 0
    xdotool key "$4"
  done
  wait_log "$1" "$2" 1
}

click() {
  xdotool mousemove "$1" "$2"
  sleep 0.3
  xdotool click 1
  sleep 0.5
}

# The main menu is up once its playlist starts.
start
xdotool mousemove 3 3
wait_log "loadPlayList() - (1/" 1 60 || fail "no main menu"
grep -qF "Folders - data [$DATA], player [$PLAYER], options [$XDG_CONFIG_HOME/nullgrid]" "$LOG" ||
  fail "the log does not name the installed data folder and the XDG folders"

# The story list (third main menu entry) offers the player's story as its third entry.
click 400 415
click 400 415
wait_log "setGameMod() - [rumah-sendiri.mod]" 1 20 || fail "the player's story was not chosen"

# A new profile (first entry), "tamu": the first level's intro, then the level.
click 400 365
xdotool type --delay 120 tamu
xdotool key Return
wait_log " init new game..." 1 30 || fail "the first level did not start"
press_until "nullgrid-game-" 1 20 Return || fail "the first level's playing screen did not start"

# Its one target is reached at once: nextlevel, the countdown, the results, Enter saves.
sleep 1
xdotool type --delay 120 nextlevel
xdotool key Return
wait_log "switch to MODE_LEVELCOMPLETED_WAIT" 1 20 || fail "nextlevel did not end the level"
press_until "saveGame(zem-savegames/tamu.profile) ...done" 1 60 Return ||
  fail "the profile was not saved"

# The second level: ESC, the quit question's "ya", then "Keluar" on the main menu.
wait_log " init new game..." 2 30 || fail "the second level did not start"
press_until "nullgrid-game-" 2 20 Return || fail "the second level's playing screen did not start"
sleep 1
xdotool key Escape
sleep 1.5
click 585 522
wait_log "loadPlayList() - (1/" 2 30 || fail "'ya' did not lead to the main menu"
sleep 1
click 465 490
for _ in $(seq 300); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
wait "$GAME_PID"
rc=$?
[ "$rc" = 0 ] || fail "the game exited with $rc: $(tail -n 5 "$WORK/game.out")"

# Where everything went.
[ -f "$PLAYER/zem-savegames/tamu.profile" ] || fail "no profile in $PLAYER/zem-savegames"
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
[ "$written" = "./config/nullgrid/engine.ini ./data/nullgrid/application.log ./data/nullgrid/nullgrid.lock ./data/nullgrid/zem-savegames/tamu.profile " ] ||
  fail "unexpected files in the player's folders: $written"

# A second start offers the profile: the profile list (second entry) reads and accepts it.
start
wait_log "loadPlayList() - (1/" 1 60 || fail "no main menu on the second start"
click 400 390
wait_log "validateSaveGame(zem-savegames/tamu.profile) - ok" 1 20 ||
  fail "the second start did not offer the profile"
kill -TERM "$GAME_PID"
wait "$GAME_PID"
echo "ok"
