#!/usr/bin/env bash
# nullgrid --windowed: on a desktop wider than the drawing the game opens a window of the drawing's
# size (1280 x 768 on 1600 x 1200); Alt+Enter makes it the full-screen desktop and back, with the
# drawing scaled and the game untouched: the Enter never reaches the main menu, and a recording of
# the session shows neither the Enter nor a lost focus. A window manager runs, as on a desktop.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/play.bash"
need Xvfb xdotool import convert openbox
[ -x "$GAME" ] || { echo "SKIP: no $GAME"; exit 0; }

start_x 1600x1200x24
start_window_manager
fresh_game_dir
rec=$WORK/session.ngs
start_game --windowed --record "$rec"
T0=$SECONDS

# The game's window is looked up anew for every query: SDL may replace the window it first mapped
# when the renderer needs another visual, and the window manager reparents it, so an id seen once
# can be gone a moment later. A query that fails leaves the geometry empty instead of ending the
# test on an unset variable.
GEOM_W="" GEOM_H="" GEOM_X="" GEOM_Y=""
window_geometry() {
  local id out
  GEOM_W="" GEOM_H="" GEOM_X="" GEOM_Y=""
  for id in $(xdotool search --onlyvisible --name "^NullGrid$" 2>/dev/null); do
    out=$(xdotool getwindowgeometry --shell "$id" 2>/dev/null) || continue
    GEOM_W=$(sed -n 's/^WIDTH=//p' <<<"$out")
    GEOM_H=$(sed -n 's/^HEIGHT=//p' <<<"$out")
    GEOM_X=$(sed -n 's/^X=//p' <<<"$out")
    GEOM_Y=$(sed -n 's/^Y=//p' <<<"$out")
    [ -n "$GEOM_W" ] && [ -n "$GEOM_H" ] && [ -n "$GEOM_X" ] && [ -n "$GEOM_Y" ] && return 0
  done
  GEOM_W="" GEOM_H="" GEOM_X="" GEOM_Y=""
  return 1
}

for _ in $(seq "$(patient 30)"); do
  window_geometry && break
  kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended"
  sleep 0.1
done
window_geometry || fail "no game window"
wait_log "kelAudioPlaylist::Play()" 120 || fail "the game did not reach its menu: $(cat "$WORK/game.out")"

# geometry_is W H SECONDS: until the game's window has that size.
geometry_is() {
  local limit
  limit=$(patient "$3")
  for _ in $(seq "$limit"); do
    window_geometry && [ "$GEOM_W" = "$1" ] && [ "$GEOM_H" = "$2" ] && return 0
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
  done
  echo "window is ${GEOM_W:-?}x${GEOM_H:-?}, wanted $1x$2"
  return 1
}

geometry_is 1280 768 20 || fail "the window does not have the drawing's size"
xdotool mousemove $(( GEOM_X + 5 )) $(( GEOM_Y + 5 ))
# Alt+Enter goes to the focused window, so the keys wait until the manager has given the game
# its focus.
has_focus() {
  local active
  active=$(xdotool getactivewindow 2>/dev/null) || return 1
  xdotool search --onlyvisible --name "^NullGrid$" 2>/dev/null | grep -qx "$active"
}
for _ in $(seq "$(patient 20)"); do has_focus && break; sleep 0.1; done
has_focus || fail "the game's window never got the focus"
shot windowed-1-window
xdotool key alt+Return
geometry_is 1600 1200 20 || fail "Alt+Enter did not make the window full screen"
# The 1280 x 768 drawing scaled to the full width: the menu's entries sit lower and further right.
wait_pixels windowed-2-fullscreen $(( (365 + 10) * 1600 / 1280 )) $(( 120 + (200 + 25) * 1600 / 1280 )) \
  380 200 37 244 0 300 20 || fail "no scaled main menu in full screen"
xdotool key alt+Return
geometry_is 1280 768 20 || fail "Alt+Enter did not bring the window back"
sleep 1
kill -TERM "$GAME_PID"
wait_exit "$GAME_PID" 30
rc=$?
[ "$rc" = 0 ] || fail "the game exited with $rc"

# Still the main menu with nobody named: the Enter went to the window, not to the menu.
grep -q "^mode=MODE_MAINMENU$" <(sed -n 's/^# //p' "$rec") || fail "the game left the main menu"
grep -qE "^key(down|up) enter$" "$rec" && fail "an Enter of Alt+Enter reached the game"
grep -q "^lose-focus$" "$rec" && fail "switching the window cost the game its focus"
grep -qF "app minimized" "$WORK/game/application.log" && fail "the game saw itself minimised"
echo "ok ($(( SECONDS - T0 )) s)"
