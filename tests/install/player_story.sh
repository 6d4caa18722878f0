#!/usr/bin/env bash
# A story the player drops into their own data folder ($XDG_DATA_HOME/nullgrid) is offered beside
# the shipped ones and plays: the installed runner chooses it in the story list, makes a profile,
# wins its first level and the profile is saved in the player's folder. The installed data folder
# is not touched.  Usage: player_story.sh BUILD SRC STAGE
source "$(dirname "$0")/lib.bash"
RUN=$STAGE/bin/nullgrid-run
fresh_player
mkdir -p "$PLAYER"
cp -r "$SRC/tests/install/fixtures/." "$PLAYER/"
before=$(listing "$STAGE")

cat >"$WORK/story.ngs" <<'NGS'
# args --screen 1280x1024
frames 1
click 400 415
expect-state mode MODE_SELECTMOD
dump state
click 400 415
expect-state story rumah-sendiri.mod
click 400 365
type tamu
key enter
expect-state mode MODE_LEVELINTRO
expect-state levelname level-01
wait 15000
key enter
expect-state mode MODE_INGAME
cmd nextlevel
wait 17000
expect-state mode MODE_LEVELCOMPLETED
key enter
expect-state level 1
expect-state levelname level-02
NGS
(cd / && "$RUN" --data "$DATA" "$WORK/story.ngs") >"$WORK/run.out" 2>&1 ||
  fail "the player's story did not play: $(tail -n 15 "$WORK/run.out")"

stories=$(grep -m1 '^stories=' "$WORK/run.out")
for s in "Jaringan Pertama" "Latihan" "Cerita buatan pemain"; do
  [[ "$stories" == *"$s"* ]] || fail "the story list lacks $s: $stories"
done
[ -f "$PLAYER/zem-savegames/tamu.profile" ] || fail "no profile in $PLAYER/zem-savegames"
[ "$(sed -n 2p "$PLAYER/zem-savegames/tamu.profile")" = rumah-sendiri.mod ] ||
  fail "the profile does not name the player's story"
grep -qF "Folders - data [$DATA], player [$PLAYER]" "$PLAYER/application.log" ||
  fail "the log does not name the two folders"
[ "$before" = "$(listing "$STAGE")" ] || fail "the installed tree changed"
echo "ok"
