#!/usr/bin/env bash
# The installed game, started from / as a desktop would start it, for a player with nothing yet
# (HOME and the XDG folders in a scratch folder) and the installed data folder read-only: the main
# menu, the player's own two-level story chosen in the story list, a new profile, the first level
# won (the profile is saved), the second too, back to the main menu and out through "Keluar". The
# profile, the options and the log are in the XDG folders, nothing else was written (the staged
# tree is listed before and after, the scratch HOME stays empty), and a second start offers the
# profile. Real X key presses and clicks on a 1280 x 1024 Xvfb display.
# Usage: installed_game.sh BUILD SRC STAGE
source "$(dirname "$0")/lib.bash"
source "$SRC/tests/e2e/lib/play.bash"
need Xvfb xdotool
[ -x "$GAME" ] || { echo "SKIP: no $GAME"; exit 0; }

start_x 1280x1024x24
fresh_player
mkdir -p "$PLAYER"
cp -r "$SRC/tests/install/fixtures/." "$PLAYER/"
chmod -R a-w "$DATA"
trap 'chmod -R u+w "$DATA"; cleanup' EXIT
before=$(listing "$STAGE")

# The first track of the menu's playlist being loaded: the main menu's start.
MENU='~loadPlayList\(\) - \(1/[0-9]+\) nullgrid-menu-'

# until_log TEXT N TRIES COMMAND...: runs COMMAND until the log holds TEXT in N lines. The screens
# between a level's start and its play (the intro's typing, the results) log nothing of their
# own, and a click can meet a screen that is still being left, so what leads on is done again
# until what lies behind it shows.
until_log() {
  local text=$1 n=$2 tries=$3
  shift 3
  for _ in $(seq "$tries"); do
    "$@"
    wait_log_count "$text" "$n" 3 && return 0
  done
  return 1
}

enter() { xdotool key Return; }
# Return leaves the intro (or does nothing on an empty console line); then the command.
next_level() {
  press Return
  type_text nextlevel
  press Return
}

start_game
xdotool mousemove 3 3
wait_log_count "$MENU" 1 60 || fail "no main menu"
grep -qF "Folders - data [$DATA], player [$PLAYER], options [$XDG_CONFIG_HOME/nullgrid]" "$APP_LOG" ||
  fail "the log does not name the installed data folder and the XDG folders"

# The story list (third main menu entry) offers the player's story as its third entry; a click
# on the main menu opens the list, one on the list chooses and goes back to the main menu.
until_log "setGameMod() - [rumah-sendiri.mod]" 1 10 click_at 400 415 ||
  fail "the player's story was not chosen"

# A new profile (first entry), "tamu", and the first level. The frame that takes the click can
# also take one key, and only one, for the main menu: a BackSpace goes first. The level's one
# target (money of at least 0) is reached at once: nextlevel, the countdown, the results, and
# Enter saves the profile. The pointer rests in the corner from then on, over no menu entry, so
# that a Return meeting the main menu chooses nothing.
click_at 400 365
press BackSpace
type_text tamu
xdotool mousemove 3 3
press Return
wait_log_count " init new game..." 1 30 || fail "the first level did not start"
until_log "switch to MODE_LEVELCOMPLETED_WAIT" 1 15 next_level || fail "the first level did not end"
# The profile was written as the level started; the results write it again.
until_log "saveGame(zem-savegames/tamu.profile) ...done" 2 30 enter || fail "no profile saved"

# The second and last level the same way; the story's end leads to the story list (with the menu's
# music), ESC from there to the main menu (where ESC does nothing), where "Keluar" (its sixth
# entry) writes the options and ends the game.
wait_log_count " init new game..." 2 30 || fail "the second level did not start"
until_log "switch to MODE_LEVELCOMPLETED_WAIT" 2 15 next_level || fail "the second level did not end"
until_log "$MENU" 2 40 enter || fail "the story's end did not lead to the story list"
for _ in $(seq 10); do
  xdotool key Escape
  click_at 465 490
  wait_log "zemLog::~zemLog() - log file closed.." 3 && break
done
wait_exit "$GAME_PID" 30
rc=$?
[ "$rc" = 0 ] || fail "the game exited with $rc: $(tail -n 5 "$WORK/game.out")"

# Where everything went.
[ -f "$PLAYER/zem-savegames/tamu.profile" ] || fail "no profile in $PLAYER/zem-savegames"
[ -f "$OPTIONS" ] || fail "no options file $OPTIONS"
grep -qx "mod rumah-sendiri.mod" "$OPTIONS" || fail "the options do not name the chosen story"
grep -qF "zemLog::~zemLog() - log file closed.." "$APP_LOG" || fail "the log was not closed in $PLAYER"
[ "$before" = "$(listing "$STAGE")" ] || {
  diff <(echo "$before") <(listing "$STAGE") | head -n 10
  fail "the installed tree changed"
}
[ -z "$(ls -A "$HOME")" ] || fail "something was written into HOME: $(ls -A "$HOME")"
# The second save (after level 1 was won) keeps the first as the profile's backup.
written=$(cd "$WORK/player" && find . -type f ! -path './data/nullgrid/zem-stories/*' \
  ! -name rumah-sendiri.mod | LC_ALL=C sort | tr '\n' ' ')
[ "$written" = "./config/nullgrid/engine.ini ./data/nullgrid/application.log ./data/nullgrid/nullgrid.lock ./data/nullgrid/zem-savegames/tamu.profile ./data/nullgrid/zem-savegames/tamu.profile.bak " ] ||
  fail "unexpected files in the player's folders: $written"

# A second start offers the profile: the profile list (second entry) reads and accepts it.
start_game
xdotool mousemove 3 3
wait_log_count "$MENU" 1 60 || fail "no main menu on the second start"
until_log "validateSaveGame(zem-savegames/tamu.profile) - ok" 1 10 click_at 400 390 ||
  fail "the second start did not offer the profile"
kill -TERM "$GAME_PID"
wait "$GAME_PID"
echo "ok"
