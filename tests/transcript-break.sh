#!/usr/bin/env bash
# A transcript comparison that cannot fail proves nothing: plays one scenario from a scratch copy,
# first as it is (must pass), then with one line of its stored transcript changed (must fail, and
# say that the output differs). Nothing in tests/scenarios/ is touched.
#   transcript-break.sh RUNNER SCENARIO.ngs DATA
set -u
runner=$1 script=$2 data=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
name=$(basename "$script" .ngs)
cp "$script" "${script%.ngs}.out" "$work"/
if [ -d "${script%.ngs}.files" ]; then cp -r "${script%.ngs}.files" "$work"/; fi
if ! "$here/run-scenario.sh" "$runner" "$work/$name.ngs" "$data" >"$work/intact.log" 2>&1; then
  echo "the intact copy of $name already fails:"
  cat "$work/intact.log"
  exit 1
fi
# One expected value changed: the first state line of the transcript (the last line when it has
# none) gets a word more.
line=$(grep -n -m 1 '^[a-z_]\+=' "$work/$name.out" | cut -d: -f1)
line=${line:-$(wc -l <"$work/$name.out")}
sed -i "${line}s/\$/ (diubah)/" "$work/$name.out"
"$here/run-scenario.sh" "$runner" "$work/$name.ngs" "$data" >"$work/broken.log" 2>&1
got=$?
cat "$work/broken.log"
if [ "$got" = 0 ]; then
  echo "FAIL: $name passed with a changed transcript"
  exit 1
fi
if ! grep -q "output differs from $name.out" "$work/broken.log" || ! grep -q '^-.* (diubah)$' "$work/broken.log"; then
  echo "FAIL: $name failed, but not on the changed line"
  exit 1
fi
echo "ok: the changed line of $name.out fails the scenario"
