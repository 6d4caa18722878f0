#!/usr/bin/env bash
# nullgrid --windowed on a desktop no larger than the drawing (1280 x 1024, a window manager with
# title bars): the window, its frame included, lies wholly on the desktop, the drawing scaled down
# to the largest of its shape that fits. The choice is kept: "Keluar" writes it into the options,
# and the next start without --windowed opens a window again; Alt+Enter's full screen is kept
# the same way.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/play.bash"
need Xvfb xdotool xprop xwininfo import convert openbox
[ -x "$GAME" ] || { echo "SKIP: no $GAME"; exit 0; }

DW=1280 DH=1024
start_x "${DW}x${DH}x24"
start_window_manager
fresh_game_dir
T0=$SECONDS

# The game's window and its frame, looked up anew each time (SDL may replace the window it first
# mapped, and the manager reparents it): GEOM_* the drawing area, FRAME_* the decorations.
window_geometry() {
  local id out ext
  GEOM_W="" GEOM_H="" GEOM_X="" GEOM_Y="" FRAME_L="" FRAME_R="" FRAME_T="" FRAME_B=""
  # xwininfo's absolute corner: xdotool's position of a framed window counts the frame twice.
  for id in $(xdotool search --onlyvisible --name "^NullGrid$" 2>/dev/null); do
    out=$(xwininfo -id "$id" 2>/dev/null) || continue
    ext=$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
    [ -n "$ext" ] || continue
    IFS=, read -r FRAME_L FRAME_R FRAME_T FRAME_B <<<"$ext"
    GEOM_W=$(sed -n 's/^ *Width: *//p' <<<"$out")
    GEOM_H=$(sed -n 's/^ *Height: *//p' <<<"$out")
    GEOM_X=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$out")
    GEOM_Y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$out")
    [ -n "$GEOM_W" ] && [ -n "$GEOM_H" ] && [ -n "$GEOM_X" ] && [ -n "$GEOM_Y" ] && return 0
  done
  return 1
}

# on_desktop: the window with its frame lies on the desktop, and keeps the drawing's shape
# (1280 x 1024 is 5 : 4) within a pixel.
on_desktop() {
  window_geometry || return 1
  [ "$FRAME_T" -gt 0 ] || return 1  # framed by the manager
  [ $(( GEOM_X - FRAME_L )) -ge 0 ] && [ $(( GEOM_Y - FRAME_T )) -ge 0 ] &&
    [ $(( GEOM_X + GEOM_W + FRAME_R )) -le "$DW" ] && [ $(( GEOM_Y + GEOM_H + FRAME_B )) -le "$DH" ] &&
    [ $(( (GEOM_W * 4 - GEOM_H * 5) ** 2 )) -le 25 ]
}

# until_on_desktop SECONDS
until_on_desktop() {
  for _ in $(seq "$(patient "$1")"); do
    on_desktop && return 0
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
  done
  echo "window ${GEOM_W:-?}x${GEOM_H:-?} at ${GEOM_X:-?},${GEOM_Y:-?}," \
    "frame l${FRAME_L:-?} r${FRAME_R:-?} t${FRAME_T:-?} b${FRAME_B:-?}"
  return 1
}

has_focus() {
  local active
  active=$(xdotool getactivewindow 2>/dev/null) || return 1
  xdotool search --onlyvisible --name "^NullGrid$" 2>/dev/null | grep -qx "$active"
}

# quit_by_keys: "Keluar" by the arrow keys (the first press takes the first entry, Up wraps to
# the last), which writes the options; the game then ends by itself.
quit_by_keys() {
  for _ in $(seq "$(patient 20)"); do has_focus && break; sleep 0.1; done
  has_focus || fail "the game's window never got the focus"
  press Down Up Return
  wait_exit "$GAME_PID" 30 || fail "the game did not end by Keluar"
}

options_say() {
  grep -qx "windowed $1" "$WORK/game/zem-data/engine.ini"
}

# 1. --windowed: the whole window on the desktop, title bar included.
start_game --windowed
wait_log "kelAudioPlaylist::Play()" 120 || fail "the game did not reach its menu: $(cat "$WORK/game.out")"
until_on_desktop 20 || fail "the window does not fit the desktop with its frame"
shot windowed-fit-1-window
[ "$GEOM_W" -lt "$DW" ] || fail "the drawing was not scaled down ($GEOM_W wide)"
xdotool mousemove $(( GEOM_X + 5 )) $(( GEOM_Y + 5 ))
quit_by_keys
options_say 1 || fail "Keluar did not keep the window: $(cat "$WORK/game/zem-data/engine.ini")"

# 2. The next start without --windowed opens the window again; Alt+Enter makes it full screen.
rm -f "$WORK/game/nullgrid.lock"
start_game
wait_log "kelAudioPlaylist::Play()" 120 || fail "the second start did not reach its menu"
until_on_desktop 20 || fail "the remembered window does not fit the desktop"
xdotool mousemove $(( GEOM_X + 5 )) $(( GEOM_Y + 5 ))
for _ in $(seq "$(patient 20)"); do has_focus && break; sleep 0.1; done
xdotool key alt+Return
for _ in $(seq "$(patient 20)"); do
  window_geometry; [ "${GEOM_W:-0}" = "$DW" ] && [ "${GEOM_H:-0}" = "$DH" ] && break
  sleep 0.1
done
[ "${GEOM_W:-0}" = "$DW" ] && [ "${GEOM_H:-0}" = "$DH" ] || fail "Alt+Enter did not make it full screen"
quit_by_keys
options_say 0 || fail "Keluar did not keep the full screen: $(cat "$WORK/game/zem-data/engine.ini")"
echo "ok ($(( SECONDS - T0 )) s)"
