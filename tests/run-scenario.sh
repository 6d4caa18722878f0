#!/usr/bin/env bash
# Plays one scenario script in a scratch copy of data/ and checks the runner's exit code against the
# "# exit N" header of the script (0 when it has none).
set -u
runner=$1 script=$2 data=$3
want=$(sed -n '1s/^# exit \([0-9]\+\).*/\1/p' "$script")
want=${want:-0}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$data"/. "$work"/
"$runner" --workdir "$work" "$script"
got=$?
if [ "$got" != "$want" ]; then
  echo "scenario $(basename "$script"): exit $got, expected $want"
  exit 1
fi
