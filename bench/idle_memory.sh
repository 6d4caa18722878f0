#!/usr/bin/env bash
# The real game idle under a private X server: CPU over 20 s with nothing typed on the main menu
# and on the playing screen of the campaign's last level, and private memory (smaps_rollup) on
# both, read from /proc. Also keeps a screenshot of each screen in BUILD/screenshots.
#   [NG_BENCH_SMAPS=1] bench/idle_memory.sh [BUILD_DIR] [SECONDS]
# NG_BENCH_SMAPS=1 also says where the private memory of each screen lies: the heap, anonymous
# mappings by size (render targets and decoded pictures are large blocks of their own, the
# rasteriser's threads have malloc arenas of their own), and each library's own pages.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
secs=${2:-20}
source "$root/tests/e2e/lib/common.bash" "$build" "$root"
source "$root/tests/e2e/lib/play.bash"
need Xvfb xdotool import
[ -x "$GAME" ] || { echo "no $GAME (build nullgrid first)"; exit 1; }

# The game itself, not the timeout around it.
game_pid() { pgrep -P "$GAME_PID" -x nullgrid | head -n 1; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
private_kb() { awk '/^Private_(Clean|Dirty):/ { s += $2 } END { print s }' "/proc/$1/smaps_rollup"; }
# Clean private pages are the libraries' own, read from their files and counted as private only
# while no other process maps the same library: the dirty part is what the game itself holds.
dirty_kb() { awk '/^Private_Dirty:/ { s += $2 } END { print s }' "/proc/$1/smaps_rollup"; }

# where_private PID: private kB by kind of mapping, the largest first.
where_private() {
  python3 - "/proc/$1/smaps" <<'PY'
import collections, os, sys
kb, dirty = collections.Counter(), collections.Counter()
name = None
for line in open(sys.argv[1]):
    f = line.split()
    if "-" in f[0] and len(f) >= 5 and ":" not in f[0]:
        lo, hi = (int(x, 16) for x in f[0].split("-"))
        size = (hi - lo) // 1024
        name = os.path.basename(f[5]) if len(f) > 5 and f[5].startswith("/") else " ".join(f[5:])
        if not name:  # a thread's malloc arena starts on a 64 MB boundary
            name = ("[anon: a thread's malloc arena]" if lo % (64 << 20) == 0 else
                    "[anon: blocks of 1 MB or more]" if size >= 1024 else "[anon: small]")
    elif f[0] in ("Private_Clean:", "Private_Dirty:"):
        kb[name] += int(f[1])
        dirty[name] += int(f[1]) if f[0] == "Private_Dirty:" else 0
for n, v in kb.most_common():
    if v >= 256:
        print("    %6.1f MB (%5.1f dirty)  %s" % (v / 1024, dirty[n] / 1024, n))
PY
}

# idle NAME PID: the share of one core used over $secs seconds, and private memory.
idle() {
  local t0 t1 hz
  hz=$(getconf CLK_TCK)
  t0=$(cpu_ticks "$2")
  sleep "$secs"
  t1=$(cpu_ticks "$2")
  awk -v a="$t0" -v b="$t1" -v s="$secs" -v hz="$hz" -v n="$1" -v kb="$(private_kb "$2")" \
    -v dirty="$(dirty_kb "$2")" -v load="$(cut -d' ' -f1-3 /proc/loadavg)" 'BEGIN {
      printf "%-16s idle %.3f of a core over %d s, private memory %.1f MB (%.1f MB dirty) (load %s)\n",
             n, (b - a) / hz / s, s, kb / 1024, dirty / 1024, load }'
  [ -z "${NG_BENCH_SMAPS:-}" ] || where_private "$2"
}

start_x 1280x1024x24
fresh_game_dir
# The campaign, shortened to its last level.
sed -i 's/^mod .*/mod jaringan-pertama.mod/' "$WORK/game/zem-data/engine.ini"
last=$(tail -n 1 "$WORK/game/zem-stories/jaringan-pertama/level-list")
printf '1\n%s\n' "$last" >"$WORK/game/zem-stories/jaringan-pertama/level-list"
xdotool mousemove 3 3
start_game
wait_log "Module::zemEngine" 60 || fail "the game did not start"
sleep 3
pid=$(game_pid)
[ -n "$pid" ] || fail "no game process"
shot bench-menu
idle "main menu" "$pid"

press Down Return
sleep 0.5
type_text bench
press Return
wait_log " init new game..." 60 || fail "the level did not start"
for _ in 1 2 3 4 5 6; do
  press Return
  wait_log "nullgrid-game-" 4 && break
done
wait_log "nullgrid-game-" 1 || fail "the playing screen did not start"
xdotool mousemove 3 3
# The level's windows open and the mail's bar slides in over its first five seconds; idle is what
# follows.
sleep 6
shot bench-playing
idle "playing screen" "$pid"
