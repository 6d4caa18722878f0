#!/usr/bin/env bash
# Every figure of the README's performance section in one go, each with the load it was taken
# under. Build everything first (cmake --build build). Takes about ten minutes.
#   bench/figures.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
load() { echo "(load $(cut -d' ' -f1-3 /proc/loadavg))"; }
reps="--benchmark_repetitions=5 --benchmark_enable_random_interleaving=true"
reps+=" --benchmark_report_aggregates_only=true"

# frames SIZE: the playing screen and the display's floor, medians of interleaved repetitions.
frames() {
  echo "--- the playing screen at $1, SDL backend, vsync off $(load)"
  SDL_RENDER_VSYNC=0 MESA_SHADER_CACHE_DISABLE=true SDL_AUDIODRIVER=dummy \
    xvfb-run -a -s "-screen 0 ${1}x24 -nolisten tcp" "$build/bin/playing_sdl_bench" $reps \
    2>/dev/null | awk '/_median/ {
      for (i = 1; i <= NF; ++i) {
        if ($i ~ /^cpu_ms_all_threads=/) { split($i, a, "="); cpu[$1] = a[2] }
        if ($i ~ /^fps=/) { split($i, a, "="); fps[$1] = a[2] }
      }
      printf "  %-40s %8.2f ms CPU a frame, %s\n", $1, cpu[$1], fps[$1]
      if ($1 ~ /Playing/) game = cpu[$1]; else floor = cpu[$1]
    } END { if (floor > 0) printf "  CPU a frame against the floor: %.2f times\n", game / floor }'
}

frames 1280x1024
frames 1024x768
# Two CPU hogs beside the game, as a busy machine has them.
(while :; do :; done) &
hog1=$!
(while :; do :; done) &
hog2=$!
trap 'kill $hog1 $hog2 2>/dev/null || true' EXIT
sleep 2
echo "with two CPU hogs running:"
frames 1280x1024
kill $hog1 $hog2
trap - EXIT

echo "--- idle and memory of the real game $(load)"
NG_BENCH_SMAPS=1 "$root/bench/idle_memory.sh" "$build" 20 | grep -v '^  [0-9]* s:'

echo "--- a 1000-host level through nullgrid-run $(load)"
"$root/bench/level_load.sh" "$build" 7

echo "--- start-up to the first frame, shader cache cold $(load)"
"$root/bench/first_frame.sh" "$build" 15

echo "--- screenshots drawn whole and as changes, compared pixel by pixel $(load)"
shots=$(mktemp -d)
SDL_RENDER_VSYNC=0 MESA_SHADER_CACHE_DISABLE=true SDL_AUDIODRIVER=dummy NG_BENCH_SHOTS=$shots \
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$build/bin/playing_sdl_bench" \
  --benchmark_filter=none 2>/dev/null | grep pixels
for name in menu playing; do
  diff=$(compare -metric AE "$shots/$name-whole.bmp" "$shots/$name-changes.bmp" null: 2>&1 || true)
  echo "  $name: $diff pixels differ (compare -metric AE)"
done
cp "$shots"/*.bmp "$build/screenshots/" 2>/dev/null || true
rm -rf "$shots"
