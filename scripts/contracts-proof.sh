#!/usr/bin/env bash
# Generates many contracts (stories made by nullgrid-mod generate), checks each and proves every
# level through the real game, outside the normal test run (the unit tests do twenty seeds).
#
#   scripts/contracts-proof.sh [BUILD] [SEEDS]        stories of 1 to 12 levels, one per seed:
#                                                     failures, time per story, share regenerated
#   scripts/contracts-proof.sh --table [BUILD] [SEEDS] stories of 8 levels: per level, the proven
#                                                     walkthrough's commands, money spent, hardware,
#                                                     relays, highest trace and game time (means)
set -euo pipefail
table=0
if [ "${1:-}" = "--table" ]; then table=1; shift; fi
build=$(cd "${1:-build}" && pwd)
seeds=${2:-200}
here=$(cd "$(dirname "$0")/.." && pwd)
mod="$build/bin/nullgrid-mod"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$here/data" "$work/game"
out="$work/levels.txt"
: > "$out"
failed=0 regenerated=0 levels_total=0
start=$(date +%s.%N)
for s in $(seq 1 "$seeds"); do
    if [ $table = 1 ]; then levels=8; else levels=$(( (s - 1) % 12 + 1 )); fi
    name="kontrak-$s"
    t0=$(date +%s.%N)
    if ! report=$(cd "$work/game" && "$mod" generate --seed "$s" --levels "$levels" "$name" 2>&1); then
        echo "seed $s: FAILED"; echo "$report" | tail -5; failed=$((failed + 1)); continue
    fi
    t1=$(date +%s.%N)
    check=$(cd "$work/game" && "$mod" check "$name.mod" | tail -1)
    case "$check" in *": 0 errors, 0 warnings") ;; *) echo "seed $s: $check"; failed=$((failed + 1)) ;; esac
    r=$(echo "$report" | sed -n 's/.*, \([0-9]*\) regenerated).*/\1/p')
    regenerated=$((regenerated + r)); levels_total=$((levels_total + levels))
    echo "$report" | grep '^level ' >> "$out"
    printf 'seed %d: %d levels in %.2f s, %d regenerated\n' "$s" "$levels" "$(echo "$t1 - $t0" | bc)" "$r"
    rm -rf "$work/game/zem-stories/$name" "$work/game/$name.mod"
done
end=$(date +%s.%N)
echo "stories: $seeds, failed: $failed, levels: $levels_total, regenerated: $regenerated" \
     "($(echo "scale=2; 100 * $regenerated / ($levels_total + $regenerated)" | bc) % of levels made)"
echo "time per story: $(echo "scale=2; ($end - $start) / $seeds" | bc) s" \
     "(with check; $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg))"
if [ $table = 1 ]; then
    echo
    echo "| level | commands | money spent | CPU x | firewall x | relays | exploit | trace raised | highest trace | ends below | game time |"
    echo "|---|---|---|---|---|---|---|---|---|---|---|"
    python3 - "$out" <<'PY'
import re, sys
pat = re.compile(r"level (\d+): (\d+) commands, \$(\d+) spent, cpu (\d+)x, firewall (\d+)x, "
                 r"(\d+) relays?(, exploit)?, trace raised (\d+), up to (\d+)% \(below (\d+)% at the end\), "
                 r"proved in (\d+):(\d+) game time")
rows = {}
for line in open(sys.argv[1]):
    m = pat.match(line)
    if not m:
        continue
    g = m.groups()
    rows.setdefault(int(g[0]), []).append((int(g[1]), int(g[2]), int(g[3]), int(g[4]), int(g[5]),
                                          1 if g[6] else 0, int(g[7]), int(g[8]), int(g[9]),
                                          int(g[10]) * 60 + int(g[11])))
for level in sorted(rows):
    r = rows[level]
    mean = [sum(x[i] for x in r) / len(r) for i in range(10)]
    print("| %d | %.1f | $%.0f | %.1f | %.1f | %.1f | %.0f %% | %.1f | %.1f %% | %d %% | %d:%02d |"
          % (level, mean[0], mean[1], mean[2], mean[3], mean[4], 100 * mean[5], mean[6], mean[7],
             r[0][8], mean[9] // 60, mean[9] % 60))
PY
fi
[ $failed = 0 ]
