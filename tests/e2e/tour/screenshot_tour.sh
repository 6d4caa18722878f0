#!/usr/bin/env bash
# A tour of every screen of the real game in a real window, once per skin, leaving screenshots in
# BUILD/screenshots/tour-SKIN-*.png for people to look at: main menu, new profile, the tutorial's
# intro, the playing screen with a connection open and with a crack running, the three help overlays,
# the quit question, pause, the countdown, the results, the next level's intro; then, on the
# one-level story that `nullgrid-mod new` writes, the last results, the story-completed picture,
# the story list it leads to, and a lost game. It plays by real keys, so each skin takes a few
# minutes (TOUR_FINALE_ONLY=1 plays only the second part). TOUR_LANG=en tours the game in English;
# the pictures are then named tour-en-SKIN-*.
#   tests/e2e/tour/screenshot_tour.sh BUILD SRC [SKIN ...]   (default: every skin in data/zem-skins)
source "$(dirname "$0")/../lib/common.bash"
source "$(dirname "$0")/../lib/play.bash"
need Xvfb xdotool import convert
[ -x "$GAME" ] || { echo "SKIP: no $GAME"; exit 0; }
shift 2
SKINS=("$@")
[ ${#SKINS[@]} -gt 0 ] || mapfile -t SKINS < <(ls "$SRC/data/zem-skins")

W=1280 H=1024
LANG_ARGS=()
[ -n "${TOUR_LANG:-}" ] && LANG_ARGS=(--lang "$TOUR_LANG")
TAG=${TOUR_LANG:+$TOUR_LANG-}
menuX=$(( 365 - (1280 - W) / 2 )) menuY=$(( 200 + (H - 768) / 2 ))

# cmd TEXT: a console command typed and entered.
cmd() {
  type_text "$1"
  press Return
}

tour() {
  local skin=$1 p="tour-$TAG$1"
  T0=$SECONDS
  echo "--- $skin"
  fresh_game_dir
  sed -i "s/^skin .*/skin $skin/; s/^mod .*/mod latihan.mod/" "$WORK/game/zem-data/engine.ini"
  xdotool mousemove 3 3
  start_game ${LANG_ARGS[@]+"${LANG_ARGS[@]}"}
  wait_lit "$menuX" $(( menuY + 25 )) 310 160 90 || fail "no main menu in $skin"
  sleep 1
  shot "$p-01-menu"
  click_at $(( menuX + 100 )) $(( menuY + 25 + 3 * 25 + 12 ))  # "Pengaturan"
  sleep 1
  shot "$p-01-options"
  press Escape
  sleep 1
  xdotool mousemove 3 3
  sleep 0.5

  press Down Return
  sleep 0.5
  type_text ayu
  shot "$p-02-newprofile"
  press Return
  wait_log " init new game..." 60 || fail "the level did not start in $skin"
  sleep 6
  shot "$p-03-intro"
  for _ in 1 2 3 4 5 6; do
    press Return
    wait_log "nullgrid-game-" 4 && break
  done
  wait_log "nullgrid-game-" 1 || fail "the playing screen did not start in $skin"
  sleep 1
  shot "$p-04-playing"
  cmd "help"
  sleep 1
  shot "$p-04-help"

  cmd "scan arsip-kampus"
  sleep 5
  cmd "connect server-latihan 80"
  cmd "cat selamat-datang.txt"
  sleep 2
  shot "$p-05-connected"
  cmd "logout"
  cmd "crack arsip-kampus 23"
  sleep 3
  shot "$p-06-crack-running"
  local k
  for k in F1 F2 F3; do
    press "$k"
    sleep 1
    shot "$p-07-overlay-$k"
  done
  press F3
  sleep 0.5
  press Escape
  sleep 1
  shot "$p-08-quitquestion"
  press Escape
  sleep 0.5
  press Pause
  sleep 1
  shot "$p-09-paused"
  press Pause
  sleep 0.5

  # The rest of the level: the crack ends, the file comes down, the money moves.
  sleep 55
  shot "$p-10-cracked"
  cmd "connect arsip-kampus 23"
  sleep 1
  cmd "download tugas-akhir.doc"
  sleep 60
  cmd "transfer 1000"
  sleep 60
  cmd "logout"
  shot "$p-11-objectives-done"
  cmd "nextlevel"
  sleep 5
  shot "$p-12-countdown"
  sleep 14
  shot "$p-13-results"
  press Return
  sleep 4
  shot "$p-14-next-intro"
  kill "$GAME_PID" 2>/dev/null
  wait "$GAME_PID" 2>/dev/null
  echo "$skin: $(( SECONDS - T0 )) s"
}

# enter_level NAME: a new profile from the main menu, through its intro to the playing screen.
enter_level() {
  wait_lit "$menuX" $(( menuY + 25 )) 310 160 90 || fail "no main menu"
  sleep 1
  click_at $(( menuX + 100 )) $(( menuY + 25 + 12 ))  # "Permainan Baru"
  sleep 0.5
  type_text "$1"
  local starts
  starts=$(log_count " init new game...")
  press Return
  wait_log_count " init new game..." $(( starts + 1 )) 30 ||
    fail "no level start for $1"
  # The first ENTER may only finish the intro's typing; a second one on the playing screen
  # just prints a fresh prompt.
  sleep 6
  press Return
  sleep 1
  press Return
  sleep 1
}

# The end of a story and a lost game, on the one-level story that `nullgrid-mod new` writes.
finale() {
  local skin=$1 p="tour-$TAG$1"
  T0=$SECONDS
  fresh_game_dir
  "$BUILD/bin/nullgrid-mod" new tur --workdir "$WORK/game" >/dev/null || fail "nullgrid-mod new"
  sed -i "s/^skin .*/skin $skin/; s/^mod .*/mod tur.mod/" "$WORK/game/zem-data/engine.ini"
  xdotool mousemove 3 3
  start_game ${LANG_ARGS[@]+"${LANG_ARGS[@]}"}
  enter_level uji
  cmd "login gerbang kunci-rahasia"
  cmd "connect gerbang 21"
  cmd "download data-penting.txt"
  sleep 3
  cmd "logout"
  cmd "scan arsip"
  sleep 4
  cmd "nextlevel"
  sleep 18
  shot "$p-20-last-results"
  press Return
  sleep 3
  shot "$p-21-story-completed"
  # ENTER goes on to the story list with the next story lit, for the same name; ESC leaves it.
  press Return
  sleep 2
  shot "$p-22-next-story"
  press Escape
  sleep 1

  # Traced twice: two cracks of a 13-letter password outlast the trace timer.
  enter_level ujb
  cmd "crack gerbang 21"
  sleep 14
  cmd "abort"
  cmd "crack gerbang 21"
  sleep 15
  shot "$p-23-game-over"
  kill "$GAME_PID" 2>/dev/null
  wait "$GAME_PID" 2>/dev/null
  echo "$skin finale: $(( SECONDS - T0 )) s"
}

start_x "${W}x${H}x24"
for s in "${SKINS[@]}"; do
  [ -n "${TOUR_FINALE_ONLY:-}" ] || tour "$s"
  finale "$s"
done
echo "ok"
