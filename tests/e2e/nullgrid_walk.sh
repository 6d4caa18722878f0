#!/usr/bin/env bash
# A player's first minutes in the real game, at the two screen sizes the layout is made for: the
# main menu, a new profile, the level intro, `help` and a `scan` in the console, the quick help
# (F1) and ESC, the quit question answered "ya" with the mouse, back to the main menu and out
# through "Keluar". Real X key presses and clicks, SDL's disk audio driver for the sound card.
# Checks pixels in screen regions, the sound written, the log, the options file; the session is
# recorded with --record and replayed by nullgrid-run, which must end where the real game ended.
# Screenshots stay in BUILD/screenshots for people to look at.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/play.bash"
need Xvfb xdotool import convert python3
[ -x "$GAME" ] || { echo "SKIP: no $GAME"; exit 0; }
RUNNER=$BUILD/bin/nullgrid-run

read -r TR TG TB <<<"$(skin_colour 7 2>/dev/null || echo)"
MENU_TEXT="37 244 0"  # the menus' own text colour

walk() {
  local size=$1 W=${1%x*} H=${1#*x}
  local layoutX=$(( (W - 1024) / 3 )) layoutY=$(( (H - 768) / 2 ))
  local menuX=$(( 365 - (1280 - W) / 2 )) menuY=$(( 200 + (H - 768) / 2 ))
  local t0=$SECONDS
  T0=$SECONDS
  echo "--- walk at $size"

  start_x "${size}x24"
  fresh_game_dir
  read -r TR TG TB <<<"$(skin_colour 7)"
  export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$WORK/audio.raw
  rm -f "$SDL_DISKAUDIOFILE"
  local rec=$WORK/session-$size.ngs
  # The pointer rests in a corner of the window: keys go to the window under it, and it hovers
  # over no menu entry.
  xdotool mousemove 3 3
  start_game --record "$rec"

  # Main menu: its six entries in the menus' text colour, and the caption line at the top.
  wait_pixels "$size-1-menu" "$menuX" $(( menuY + 25 )) 310 160 $MENU_TEXT 300 90 ||
    fail "no main menu at $size"
  [ "$(colour_pixels "$size-1-menu" 85 0 700 20 "$TR" "$TG" "$TB")" -ge 100 ] ||
    fail "no caption line at $size"

  # A second copy while the first runs leaves at once with 0.
  local s=$SECONDS
  (cd "$WORK/game" && timeout -s KILL $(( 30 * PATIENCE )) "$GAME" "${GAME_FOLDERS[@]}") \
    >/dev/null 2>&1 || fail "second copy failed"
  [ $(( SECONDS - s )) -le $(( 10 * PATIENCE )) ] || fail "second copy took $(( SECONDS - s )) s"
  kill -0 "$GAME_PID" 2>/dev/null || fail "the first copy ended"

  # New profile "ayu" by keyboard; the level starts, its intro shows.
  press Down Return
  sleep 0.5
  shot "$size-2-newprofile"
  type_text ayu
  press Return
  wait_log " init new game..." 60 || fail "the level did not start at $size"
  wait_pixels "$size-3-intro" $(( W / 4 )) $(( layoutY + 100 )) $(( W / 2 )) 420 "$TR" "$TG" "$TB" \
    300 30 || fail "no level intro text at $size"

  # Enter leaves the intro (the first one may only finish its typing).
  for _ in 1 2 3 4 5 6; do
    press Return
    wait_log "nullgrid-game-" 4 && break
  done
  wait_log "nullgrid-game-" 1 || fail "the playing screen did not start at $size"
  local cy=$(( H - 370 )) before
  wait_pixels "$size-4-playing" "$layoutX" "$cy" 710 370 130 255 170 100 20 ||
    fail "no console prompt at $size"
  [ "$(colour_pixels "$size-4-playing" 85 0 700 20 "$TR" "$TG" "$TB")" -ge 100 ] ||
    fail "no caption line on the playing screen at $size"
  before=$(colour_pixels "$size-4-playing" "$layoutX" "$cy" 710 370 "$TR" "$TG" "$TB")

  type_text help
  press Return
  wait_pixels "$size-5-help" "$layoutX" "$cy" 710 370 "$TR" "$TG" "$TB" $(( before + 3000 )) 20 ||
    fail "help printed nothing into the console at $size"
  type_text "scan server-latihan"
  press Return
  sleep 1
  shot "$size-6-scan"

  # F1 opens the quick help in the screen's middle, text in the skin's colour; ESC closes it, the
  # next ESC asks whether to leave the level.
  local hx=$(( (W - 710) / 2 )) hy=$(( (H - 370) / 2 )) plain
  plain=$(colour_pixels "$size-6-scan" "$hx" "$hy" 710 370 "$TR" "$TG" "$TB")
  press F1
  wait_pixels "$size-7-quickhelp" "$hx" "$hy" 710 370 "$TR" "$TG" "$TB" $(( plain + 3000 )) 30 ||
    fail "the quick help did not show at $size"
  [ "$(changed_pixels "$size-6-scan" "$size-7-quickhelp" "$hx" "$hy" 710 370)" -ge 20000 ] ||
    fail "the quick help left the middle of the screen as it was at $size"
  press Escape
  sleep 1
  press Escape
  local qx=$(( (W - 310) / 2 )) qy=$(( (H - 160) / 2 ))
  wait_pixels "$size-8-quitquestion" $(( qx + 20 )) $(( qy + 78 )) 120 55 255 255 255 60 30 ||
    fail "no quit question at $size"

  # "ya" with the mouse: back to the main menu (its playlist loads a second time).
  click_at $(( qx + 100 )) $(( qy + 90 ))
  wait_log_count "loadPlayList() - (1/" 3 30 || fail "'ya' did not lead to the main menu at $size"
  wait_pixels "$size-9-menu-again" "$menuX" $(( menuY + 25 )) 310 160 $MENU_TEXT 300 30 ||
    fail "no main menu after the level at $size"

  # "Keluar", the sixth entry, with the mouse.
  click_at $(( menuX + 100 )) $(( menuY + 25 * 6 + 12 ))
  wait_exit "$GAME_PID" 60
  local rc=$?
  [ "$rc" = 0 ] || fail "the game exited with $rc at $size"

  # The engine's closing line is the last thing it logs; only the end of the program's own
  # objects (the playlist and the log itself) follows it.
  local tail3
  tail3=$(tail -c 200 "$WORK/game/application.log")
  [[ "$tail3" == *$'\nModule::zemEngine - Closed.\nkelAudioPlaylist::~kelAudioPlaylist - Shutdown\nzemLog::~zemLog() - log file closed..' ]] ||
    fail "the log does not end with the engine's closing: ...${tail3: -120}"
  [ -s "$WORK/game/zem-data/engine.ini" ] || fail "zem-data/engine.ini was not written"

  # The sound card got the welcome voice and the music, not silence.
  local peak
  peak=$(peak_sample "$SDL_DISKAUDIOFILE")
  [ "$peak" -ge 1000 ] || fail "the audio output is silent at $size (peak $peak)"

  # The recording replays headless to the same end: same console, same state.
  grep -qF "memindai: server-latihan" "$rec" || fail "the recording's console lacks the scan"
  rm -rf "$WORK/replay"
  cp -r "$SRC/data" "$WORK/replay"
  "$RUNNER" --dump-at-end --workdir "$WORK/replay" "$rec" >"$WORK/replay.out" 2>&1 ||
    fail "the replay failed: $(tail -n 5 "$WORK/replay.out")"
  sed -n '/^# The game at the end of the session:$/,$p' "$rec" | tail -n +2 | sed 's/^# //' |
    grep -v '^clockms=' | sed 's/|$/ /' >"$WORK/recorded.end"
  # The command line's blinking cursor mark follows the clock to the millisecond, and a recording
  # keeps whole milliseconds per frame, so the mark may stand in one ending and not in the other
  # (seen once in 20 runs); everything else must be the same.
  grep -v '^clockms=' "$WORK/replay.out" | sed 's/|$/ /' >"$WORK/replayed.end"
  diff "$WORK/recorded.end" "$WORK/replayed.end" >"$WORK/end.diff" ||
    fail "the replay ended elsewhere than the session: $(head -n 20 "$WORK/end.diff")"
  cp "$rec" "$SHOTS/session-$size.ngs"

  kill "$XVFB_PID" 2>/dev/null
  wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=""
  echo "walk at $size: $(( SECONDS - t0 )) s, audio peak $peak"
}

walk 1280x1024
walk 1024x768
echo "ok"
