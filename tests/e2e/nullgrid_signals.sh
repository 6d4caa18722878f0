#!/usr/bin/env bash
# SIGINT (Ctrl+C in the terminal that started the game) ends it as cleanly as SIGTERM.
source "$(dirname "$0")/lib/common.bash"
need Xvfb
[ -x "$GAME" ] || { echo "SKIP: no $GAME"; exit 0; }

start_x 1280x1024x24
fresh_game_dir
start_game
wait_log "kelAudioPlaylist::Play()" 30 || fail "the game did not reach its first frame"

kill -INT "$GAME_PID"
wait_exit "$GAME_PID" 20
rc=$?
[ "$rc" = 0 ] || fail "the game exited with $rc on SIGINT"
grep -qF "Module::zemEngine - Closed." "$WORK/game/application.log" || fail "no clean shutdown"
echo "ok"
