#!/usr/bin/env bash
# CPU of a large level on the real game path: nullgrid-run makes a new profile and plays to the
# playing screen of a generated level of 1000 hosts and of one of 10 (bench/make_level.py), in
# turns, N times each (default 7). Prints both medians of user + system CPU and their difference.
#   bench/level_load.sh [BUILD_DIR] [N]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
n=${2:-7}
runner=$build/bin/nullgrid-run
[ -x "$runner" ] || { echo "no $runner (build nullgrid-run first)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for hosts in 10 1000; do
  cp -r "$root/data" "$work/h$hosts"
  python3 "$root/bench/make_level.py" "$work/h$hosts" "$hosts"
done

# one HOSTS: CPU milliseconds (user + system) of one run to the playing screen.
one() {
  local dir=$work/h$1
  rm -rf "$dir"/zem-savegames/uji.*  # the profile the last run made
  /usr/bin/time -f "%U %S" -o "$work/time" "$runner" --workdir "$dir" "$dir/enter-level.ngs" \
    >/dev/null
  awk '{ printf "%d\n", ($1 + $2) * 1000 }' "$work/time"
}
median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

one 10 >/dev/null && one 1000 >/dev/null  # warm the file cache
: >"$work/small" && : >"$work/big"
for _ in $(seq "$n"); do
  one 10 >>"$work/small"
  one 1000 >>"$work/big"
done
s=$(median <"$work/small")
b=$(median <"$work/big")
echo "10 hosts to the playing screen:   median $s ms CPU ($n runs)"
echo "1000 hosts to the playing screen: median $b ms CPU ($n runs)"
echo "the 990 hosts more cost: $((b - s)) ms CPU (load $(cut -d' ' -f1-3 /proc/loadavg))"
