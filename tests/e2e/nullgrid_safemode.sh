#!/usr/bin/env bash
# No sound card: the game says so in its warning box, which the test dismisses the way a player
# would (a click on its button), and goes on silent in safe mode, still playable: a new
# profile reaches the playing screen, a command answers, and "Keluar" ends it with 0.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/play.bash"
need Xvfb xdotool xwininfo import convert
[ -x "$GAME" ] || { echo "SKIP: no $GAME"; exit 0; }

start_x 1280x1024x24
fresh_game_dir
# A driver that does not exist: SDL finds no way to a sound card.
export SDL_AUDIODRIVER=no-such-sound-card
read -r TR TG TB <<<"$(skin_colour 7)"
xdotool mousemove 3 3
start_game
T0=$SECONDS

# The box is found by its title in the window tree (xdotool's name search misses it), and its one
# button, centred 40 pixels above its bottom edge, is clicked the way a player would, once the box
# is mapped and has drawn itself (a click before that reaches whatever lies below). Should the
# click still come too early on a loaded machine, it is given again while the box stays open.
box_line() { xwininfo -root -tree 2>/dev/null | grep -F '"Grey Lattice - Warning."' | head -n 1; }
box=""
for _ in $(seq "$(patient 30)"); do
  box=$(box_line)
  [ -n "$box" ] && break
  kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before its warning box"
  sleep 0.1
done
[ -n "$box" ] || fail "no warning box about the sound card"
grep -qF "Running game in safe mode (NO SOUND)." "$WORK/game/application.log" ||
  fail "the log does not tell of safe mode"
box_id=$(awk '{print $1}' <<<"$box")
for _ in $(seq "$(patient 30)"); do
  xwininfo -id "$box_id" 2>/dev/null | grep -q "Map State: IsViewable" && break
  sleep 0.1
done
read -r BW BH BX BY <<<"$(xwininfo -id "$box_id" 2>/dev/null |
  awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
       /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print w, h, x, y}')"
[ -n "${BY:-}" ] || fail "the warning box has no geometry"
wait_lit "$BX" "$BY" "$BW" "$BH" 30 || fail "the warning box never drew itself"
shot safemode-0-warning
closed=""
for _ in $(seq 12); do
  click_at $(( BX + BW / 2 )) $(( BY + BH - 40 ))
  for _ in $(seq 50); do
    [ -z "$(box_line)" ] && { closed=1; break; }
    sleep 0.1
  done
  [ -n "$closed" ] && break
done
[ -n "$closed" ] || fail "the box stayed open"
xdotool mousemove 3 3

menuX=365 menuY=328
wait_pixels safemode-1-menu "$menuX" $(( menuY + 25 )) 310 160 37 244 0 300 90 ||
  fail "no main menu in safe mode"
press Down Return
sleep 0.5
type_text sam
press Return
wait_log " init new game..." 60 || fail "the level did not start in safe mode"
for _ in 1 2 3 4 5 6; do
  press Return
  wait_log "nullgrid-game-" 4 && break
done
type_text help
press Return
wait_log "execCommand : [help][]" 20 || fail "the console did not take a command in safe mode"
wait_pixels safemode-2-help 85 654 710 370 "$TR" "$TG" "$TB" 3000 20 ||
  fail "help printed nothing in safe mode"
press Escape
qx=$(( (1280 - 310) / 2 )) qy=$(( (1024 - 160) / 2 ))
wait_pixels safemode-3-quitquestion $(( qx + 20 )) $(( qy + 78 )) 120 55 255 255 255 60 30 ||
  fail "no quit question in safe mode"
click_at $(( qx + 100 )) $(( qy + 90 ))
wait_log_count "loadPlayList() - (1/" 3 30 || fail "'ya' did not lead back to the main menu"
wait_pixels safemode-4-menu-again "$menuX" $(( menuY + 25 )) 310 160 37 244 0 300 30 ||
  fail "no main menu after the level in safe mode"
click_at $(( menuX + 100 )) $(( menuY + 25 * 6 + 12 ))
wait_exit "$GAME_PID" 60
rc=$?
[ "$rc" = 0 ] || fail "the game exited with $rc in safe mode"
grep -qF $'\nModule::zemEngine - Closed.' "$WORK/game/application.log" || fail "no clean close"
echo "ok ($(( SECONDS - T0 )) s)"
