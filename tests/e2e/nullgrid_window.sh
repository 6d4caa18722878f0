#!/usr/bin/env bash
# The real game in a real X window: it starts on a copy of data/, shows a first frame, takes key
# presses typed into X, refuses a second copy and ends cleanly on SIGTERM.
source "$(dirname "$0")/lib/common.bash"
need Xvfb xdotool import convert
[ -x "$GAME" ] || { echo "SKIP: no $GAME"; exit 0; }

start_x 1280x1024x24
fresh_game_dir
start_game
wait_log "kelAudioPlaylist::Play()" 30 || fail "the game did not reach its first frame"
sleep 1

# First frame: a screenshot of the whole screen must show something besides black.
import -window root "$WORK/shot.png" 2>/dev/null || fail "no screenshot"
max=$(convert "$WORK/shot.png" -colorspace Gray -format "%[fx:maxima]" info:)
awk -v m="$max" 'BEGIN { exit !(m > 0) }' || fail "the first frame is all black"

# A real key press: Shift held over the minus key reaches the input model, which logs the modifier
# when the key is taken.
xdotool mousemove 400 300
xdotool keydown shift key minus keyup shift
wait_log "SHIFT modifier" 10 || fail "a key typed into X did not reach the game"

# A second copy in the same folder leaves at once with 0 and touches nothing.
before=$(md5sum "$WORK/game/application.log")
(cd "$WORK/game" && timeout -s KILL 20 "$GAME") >/dev/null 2>&1
rc=$?
[ "$rc" = 0 ] || fail "second copy exited with $rc"
[ "$(md5sum "$WORK/game/application.log")" = "$before" ] || fail "second copy wrote the log"
kill -0 "$GAME_PID" 2>/dev/null || fail "the first copy ended"

# SIGTERM: the game shuts down through its own shutdown and closes the log.
kill -TERM "$GAME_PID"
wait_exit "$GAME_PID" 20
rc=$?
[ "$rc" = 0 ] || fail "the game exited with $rc on SIGTERM"
for line in "@ FPS : " "Module::zemEngine - Closed." "Module::render_Close()..." \
            "directXAudio_Shutdown() - Shutting down"; do
  grep -qF -- "$line" "$WORK/game/application.log" || fail "log lacks: $line"
done
echo "ok"
