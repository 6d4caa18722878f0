#!/usr/bin/env bash
# Plays one scenario script in a scratch copy of data/ and checks the runner's exit code against the
# "# exit N" header of the script (0 when it has none). An optional "# args ..." line among the
# first lines gives the runner extra options (for example "# args --screen 1024x768").
set -u
runner=$1 script=$2 data=$3
want=$(sed -n '1s/^# exit \([0-9]\+\).*/\1/p' "$script")
want=${want:-0}
args=$(sed -n '1,5s/^# args \(.*\)$/\1/p' "$script" | head -n 1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$data"/. "$work"/
# shellcheck disable=SC2086
timeout 120 "$runner" --workdir "$work" $args "$script"
got=$?
if [ "$got" != "$want" ]; then
  echo "scenario $(basename "$script"): exit $got, expected $want"
  exit 1
fi
