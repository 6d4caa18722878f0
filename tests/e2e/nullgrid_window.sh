#!/usr/bin/env bash
# The real game in a real X window: it starts on a copy of data/, shows a first frame, takes key
# presses typed into X, refuses a second copy and ends cleanly on SIGTERM.
source "$(dirname "$0")/lib/common.bash"
need Xvfb xdotool import convert
[ -x "$GAME" ] || { echo "SKIP: no $GAME"; exit 0; }

start_x 1280x1024x24
fresh_game_dir
# Saves killed half-way left their temporary files; the game removes them at start-up, and
# nothing else.
mkdir -p "$WORK/game/zem-savegames"
for f in ana.profile.tmp4242 bo.profile.tmp7 ana.profile.tmp ana.profile.bak; do
  echo x >"$WORK/game/zem-savegames/$f"
done
start_game
wait_log "kelAudioPlaylist::Play()" 30 || fail "the game did not reach its first frame"
for f in ana.profile.tmp4242 bo.profile.tmp7; do
  [ ! -e "$WORK/game/zem-savegames/$f" ] || fail "leftover $f was not removed"
done
for f in ana.profile.tmp ana.profile.bak; do
  [ -e "$WORK/game/zem-savegames/$f" ] || fail "$f is no leftover but was removed"
done

# Frames are shown and follow the pointer: the game draws its own 20 x 20 cursor where X puts
# the pointer, so a box there must light up (and again after a move), polled until a frame
# shows it or the limit passes. The rest of the screen is whatever the menu draws.
xdotool mousemove 300 200
wait_lit 300 200 20 20 20 || fail "no frame showed the cursor at 300,200"
xdotool mousemove 900 700
wait_lit 900 700 20 20 20 || fail "no frame showed the cursor after it moved to 900,700"

# A real key press: Shift held over the minus key reaches the input model, which logs the modifier
# when the key is taken.
xdotool mousemove 400 300
xdotool keydown shift key minus keyup shift
wait_log "SHIFT modifier" 10 || fail "a key typed into X did not reach the game"

# A second copy in the same folder leaves at once with 0 and touches nothing.
# The first copy keeps logging meanwhile, so the log may grow, but what it held must stay as it
# was and no second start may appear in it.
cp "$WORK/game/application.log" "$WORK/before.log"
(cd "$WORK/game" && timeout -s KILL $(( 20 * PATIENCE )) "$GAME" "${GAME_FOLDERS[@]}") >/dev/null 2>&1
rc=$?
[ "$rc" = 0 ] || fail "second copy exited with $rc"
cmp -s -n "$(stat -c %s "$WORK/before.log")" "$WORK/before.log" "$WORK/game/application.log" \
  || fail "second copy rewrote the log"
[ "$(grep -c "Engine version :" "$WORK/game/application.log")" = 1 ] \
  || fail "second copy wrote the log"
kill -0 "$GAME_PID" 2>/dev/null || fail "the first copy ended"

# SIGTERM: the game shuts down through its own shutdown and closes the log.
kill -TERM "$GAME_PID"
wait_exit "$GAME_PID" 20
rc=$?
[ "$rc" = 0 ] || fail "the game exited with $rc on SIGTERM"
for line in "@ FPS : " "Module::zemEngine - Closed." "Module::render_Close()..." \
            "directXAudio_Shutdown() - Shutting down" \
            "kelAudioPlaylist::~kelAudioPlaylist - Shutdown"; do
  grep -qF -- "$line" "$WORK/game/application.log" || fail "log lacks: $line"
done
# The playlist closes last, right after the engine, while the log is still open.
after=$(grep -A1 -F "Module::zemEngine - Closed." "$WORK/game/application.log" | tail -n 1)
[ "$after" = "kelAudioPlaylist::~kelAudioPlaylist - Shutdown" ] \
  || fail "the playlist's line does not follow the engine's closing line"
echo "ok"
