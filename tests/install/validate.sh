#!/usr/bin/env bash
# What `cmake --install` put into the staging folder: the three programs, the data folder, the
# desktop entry and the AppStream metainfo (both pass their validators), the icons at every size,
# the manual pages and the licences, all named by the one reverse-DNS id, the catalogue of the
# English texts; the programs answer --help and --version, and the installed game speaks English
# from its own catalogue on a machine with no locale at all.  Usage: validate.sh BUILD SRC STAGE
source "$(dirname "$0")/lib.bash"
need desktop-file-validate appstreamcli
id=$(sed -n 's/^set(NG_APP_ID "\(.*\)")$/\1/p' "$SRC/CMakeLists.txt")
[ -n "$id" ] || fail "no NG_APP_ID in CMakeLists.txt"

expected=(
  bin/nullgrid bin/nullgrid-run bin/nullgrid-mod
  share/nullgrid/latihan.mod share/nullgrid/zem-data/engine.ini
  share/nullgrid/zem-graphics/qofont-1.bmp
  "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$id.svg"
  share/man/man6/nullgrid.6.gz share/man/man1/nullgrid-run.1.gz share/man/man1/nullgrid-mod.1.gz
  share/doc/nullgrid/LICENSE share/doc/nullgrid/LICENSE.data share/doc/nullgrid/copyright
  share/locale/en/LC_MESSAGES/nullgrid.mo
)
for s in 16 22 24 32 48 64 128 256 512; do
  expected+=("share/icons/hicolor/${s}x${s}/apps/$id.png")
done
for f in "${expected[@]}"; do
  [ -f "$STAGE/$f" ] || fail "not installed: $f"
done
# The player's files never ship in the data folder.
[ -z "$(find "$DATA" \( -name '*.profile' -o -name application.log -o -name nullgrid.lock \
  -o -name zem-savegames \))" ] || fail "player files in the installed data folder"

desktop-file-validate "$STAGE/share/applications/$id.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$STAGE/share/metainfo/$id.metainfo.xml" || fail "metainfo"
grep -qx "Icon=$id" "$STAGE/share/applications/$id.desktop" || fail "the entry names another icon"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
  "$STAGE/share/metainfo/$id.metainfo.xml" || fail "the metainfo names another desktop entry"

# --help and --version on standard output with 0; an unknown option gives the usage line and 2.
for p in nullgrid nullgrid-run nullgrid-mod; do
  [ -x "$STAGE/bin/$p" ] || continue
  "$STAGE/bin/$p" --version | head -n 1 | grep -qE "^$p [0-9]+\.[0-9]+\.[0-9]+$" ||
    fail "$p --version"
  "$STAGE/bin/$p" --help | grep -q "nullgrid" || fail "$p --help"
  out=$("$STAGE/bin/$p" --no-such-option 2>&1)
  [ $? = 2 ] || fail "$p took an unknown option"
  [[ "$out" == *"$p"* && "$out" == *"--help"* ]] || fail "$p: no usage line: $out"
done
# The game's own answers speak the run's language: --lang wherever it stands, else the locale.
if [ -x "$STAGE/bin/nullgrid" ]; then
  game=$STAGE/bin/nullgrid
  [[ $(env -i HOME="$HOME" "$game" --help) == "Pemakaian: nullgrid"* ]] || fail "help: no Indonesian"
  [[ $(env -i HOME="$HOME" LANG=en_GB.UTF-8 "$game" --help) == "Usage: nullgrid"* ]] ||
    fail "help: the locale's English"
  [[ $(env -i HOME="$HOME" "$game" --help --lang en) == "Usage: nullgrid"* ]] ||
    fail "help: --lang en after --help"
  [[ $(env -i HOME="$HOME" LANG=en_GB.UTF-8 "$game" --lang id --help) == "Pemakaian: nullgrid"* ]] ||
    fail "help: --lang id over the locale"
  out=$(env -i HOME="$HOME" LANG=en_GB.UTF-8 "$game" --no-such-option 2>&1)
  [[ "$out" == *"unknown option '--no-such-option'"*"Try 'nullgrid --help'"* ]] ||
    fail "unknown option in English: $out"
  [[ $(env -i HOME="$HOME" LANG=en_GB.UTF-8 "$game" --version) == *"There is NO WARRANTY"* ]] ||
    fail "version: the locale's English"
fi
# A data folder that is not there, or a player's folder that cannot be made: exit 1, the path and
# the reason on standard error, nothing written (no display: the message box returns at once).
if [ -x "$STAGE/bin/nullgrid" ]; then
  fresh_player
  for args in "--data $WORK/nothing" "--user /proc/nullgrid"; do
    # shellcheck disable=SC2086
    err=$(cd / && env -u DISPLAY "$STAGE/bin/nullgrid" $args 2>&1 >/dev/null)
    rc=$?
    [ "$rc" = 1 ] || fail "nullgrid $args exited with $rc"
    path=${args#* }
    [[ "$err" == *"$path"* ]] || fail "nullgrid $args did not name the path: $err"
    [ -z "$(find "$WORK/player" -mindepth 1 ! -path "$HOME")" ] ||
      fail "nullgrid $args wrote: $(find "$WORK/player" -mindepth 1)"
  done
  err=$(cd / && env -i HOME="$HOME" LANG=en_GB.UTF-8 "$STAGE/bin/nullgrid" --data "$WORK/nothing" 2>&1)
  [[ "$err" == *"data folder $WORK/nothing: "* ]] || fail "the missing data folder in English: $err"
fi
# English without a locale: the environment emptied, the game finds the installed catalogue beside
# itself and reads it on its own.
fresh_player
out=$(printf 'frames 1\nexpect screen New Game\nexpect screen Quit\n' |
  env -i HOME="$HOME" "$STAGE/bin/nullgrid-run" --lang en --data "$DATA" --user "$WORK/player/en" - 2>&1) ||
  fail "the installed game did not speak English without a locale: $out"
echo "ok"
