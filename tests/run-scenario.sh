#!/usr/bin/env bash
# Plays one scenario script in a scratch copy of data/ and checks the runner's exit code against the
# "# exit N" header of the script (0 when it has none). An optional "# args ..." line among the
# first lines gives the runner extra options (for example "# args --screen 1024x768").
# A folder beside the script named like it with ".files" (menu-profiles.files/ for
# menu-profiles.ngs) is copied over the data copy first: profiles, stories or skins of its own.
# Lines "# file-has PATH TEXT" are checked after the run: the file PATH of the working directory
# must hold the line TEXT (what the game wrote, such as "zem-data/engine.ini").
# The whole output of the run (standard output and errors) is compared with the transcript beside
# the script (NAME.out); a difference fails the scenario and is shown as a diff. To store a new
# transcript on purpose, run with NG_UPDATE_TRANSCRIPTS=1 (e.g. NG_UPDATE_TRANSCRIPTS=1 ctest -L
# scenario) and review the change in git before committing it.
# A line "# walk FILE" plays, in its place, the lines of FILE (beside the script) that follow FILE's
# own line "# play": a story's script plays its levels' scripts one after another.
set -u
runner=$1 script=$2 data=$3
want=$(sed -n '1s/^# exit \([0-9]\+\).*/\1/p' "$script")
want=${want:-0}
args=$(sed -n '1,5s/^# args \(.*\)$/\1/p' "$script" | head -n 1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$data"/. "$work"/
extra=${script%.ngs}.files
if [ -d "$extra" ]; then cp -r "$extra"/. "$work"/; fi
transcript=${script%.ngs}.out
play=$script
if grep -q '^# walk ' "$script"; then
  dir=$(dirname "$script")
  while IFS= read -r line; do
    if [[ $line == "# walk "* ]]; then
      level=$dir/${line#\# walk }
      if ! grep -qx '# play' "$level"; then
        echo "scenario ${script##*/}: $level has no line \"# play\"" >&2
        exit 1
      fi
      sed -n '/^# play$/,$p' "$level" | tail -n +2
    else
      printf '%s\n' "$line"
    fi
  done <"$script" >"$work/.script.ngs"
  play=$work/.script.ngs
fi
limit=${NG_SCENARIO_TIMEOUT:-120}
# shellcheck disable=SC2086
timeout "$limit" "$runner" --workdir "$work" $args "$play" >"$work/.transcript" 2>&1
got=$?
if [ "${NG_UPDATE_TRANSCRIPTS:-0}" = 1 ]; then
  cp "$work/.transcript" "$transcript"
elif [ ! -f "$transcript" ]; then
  echo "scenario $(basename "$script"): no transcript $(basename "$transcript"); store one with NG_UPDATE_TRANSCRIPTS=1"
  cat "$work/.transcript"
  exit 1
elif ! diff -u --label expected --label actual "$transcript" "$work/.transcript"; then
  echo "scenario $(basename "$script"): output differs from $(basename "$transcript")"
  exit 1
fi
if [ "$got" != "$want" ]; then
  echo "scenario $(basename "$script"): exit $got, expected $want"
  exit 1
fi
status=0
while read -r path text; do
  if ! grep -qxF -- "$text" "$work/$path" 2>/dev/null; then
    echo "scenario $(basename "$script"): $path does not hold the line \"$text\""
    [ -f "$work/$path" ] && sed 's/^/  | /' "$work/$path"
    status=1
  fi
done < <(sed -n 's/^# file-has \([^ ]*\) \(.*\)$/\1 \2/p' "$script")
exit $status
