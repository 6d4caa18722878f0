#!/usr/bin/env bash
# A player who played from a checkout keeps their career: on the first start with a data folder
# the older game wrote into (profiles in its zem-savegames/, changed options in zem-data/), the
# profiles and the options are copied into the player's folders, the log says so, the copies load,
# and the old files stay where they were. A second start copies nothing again.
# Usage: carry_over.sh BUILD SRC STAGE
source "$(dirname "$0")/lib.bash"
RUN=$STAGE/bin/nullgrid-run
fresh_player
old=$WORK/checkout-data
cp -r "$DATA" "$old"
mkdir -p "$old/zem-savegames"
cp "$SRC/tests/walkthroughs/latihan-2.files/zem-savegames/pemain.profile" "$old/zem-savegames/"
printf 'skin amber\nvolume -500\nfxvolume -700\nmod latihan.mod\nautosubmit 0\ndynamic_difficulty 1\n' \
  >"$old/zem-data/engine.ini"
before=$(listing "$old")

# The options chose the amber skin and the tutorial; the profile list offers "pemain", whose
# profile starts the tutorial's second level.
cat >"$WORK/carry.ngs" <<'NGS'
# args --screen 1280x1024
frames 1
expect-state skin amber
expect-state volume -500
expect-state dynamic_difficulty 1
expect-state story latihan.mod
click 400 390
expect-state mode MODE_LOADPROFILE
dump state
click 400 365
expect-state nickname pemain
expect-state level 1
expect-state levelname level-02
NGS
(cd / && "$RUN" --data "$old" "$WORK/carry.ngs") >"$WORK/run.out" 2>&1 ||
  fail "the carried profile did not load: $(tail -n 15 "$WORK/run.out")"
grep -q '^profiles=pemain - (Latihan-level-02)' "$WORK/run.out" ||
  fail "the profile list does not offer pemain: $(grep '^profiles=' "$WORK/run.out")"
cmp -s "$old/zem-savegames/pemain.profile" "$PLAYER/zem-savegames/pemain.profile" ||
  fail "the profile was not copied as it was"
cmp -s "$old/zem-data/engine.ini" "$OPTIONS" || fail "the options were not copied as they were"
grep -qF "Folders - carried over 1 profile(s) and the options from [$old]" \
  "$PLAYER/application.log" || fail "the log does not tell what was carried over"
[ "$before" = "$(listing "$old")" ] || fail "the old data folder changed"

# Once: the next start finds the player's folder and copies nothing, even with the profile gone.
rm "$PLAYER/zem-savegames/pemain.profile"
(cd / && "$RUN" --data "$old" - <<<"frames 1") >"$WORK/run2.out" 2>&1 || fail "second start failed"
[ ! -e "$PLAYER/zem-savegames/pemain.profile" ] || fail "the profile was carried over again"
grep -qF "carried over" "$PLAYER/application.log" && fail "the second start carried files over"
echo "ok"
