#!/usr/bin/env bash
# Writes every walkthrough's starting profile (NAME-N.files/zem-savegames/pemain.profile, also for
# NAME-N-SOMETHING.files) anew, as the game saves it: the walkthrough of level N-1 is played from
# its own starting profile and ENTER on its results screen moves on, which saves. Levels go in
# order, so level 3 starts from the level 2 profile this run has just written. Run it when the
# profile format or a level's outcome changes, then refresh the transcripts and read both diffs.
#   tests/walkthroughs/refresh-profiles.sh build/bin/nullgrid-run
set -eu
runner=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
data=$here/../../data
profile=zem-savegames/pemain.profile
declare -A saved
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for n in $(seq 2 99); do
  for files in "$here"/*.files; do
    name=$(basename "$files" .files)
    [[ $name =~ ^(.+)-([0-9]+)(-[a-z-]+)?$ ]] || continue
    [ "${BASH_REMATCH[2]}" = "$n" ] || continue
    before=${BASH_REMATCH[1]}-$((n - 1))
    if [ -z "${saved[$before]:-}" ]; then
      work=$scratch/$before
      mkdir "$work"
      cp -r "$data"/. "$work"/
      if [ -d "$here/$before.files" ]; then cp -r "$here/$before.files"/. "$work"/; fi
      { cat "$here/$before.ngs"; printf 'key enter\nexpect-state mode MODE_LEVELINTRO\n'; } \
        >"$work/.play.ngs"
      # The level is played with the runner options its script names (a language, a screen).
      args=$(sed -n '1,5s/^# args \(.*\)$/\1/p' "$here/$before.ngs" | head -n 1)
      # shellcheck disable=SC2086
      if ! "$runner" --workdir "$work" $args "$work/.play.ngs" >"$work/.out" 2>&1; then
        echo "$before.ngs did not reach the next level:" >&2
        tail -n 20 "$work/.out" >&2
        exit 1
      fi
      saved[$before]=$work/$profile
    fi
    mkdir -p "$files/zem-savegames"
    cp "${saved[$before]}" "$files/$profile"
    echo "$name.files: saved by $before.ngs"
  done
done
