#!/usr/bin/env bash
# Start-up to the first frame shown: the game against a bare SDL program with the same window and
# renderer, and against one with SDL's default renderer, in turns, N times each (default 15), on a
# private X display. Prints the medians (ms, from the moment the process is started) and the ratios.
#   [NG_FIRST_FRAME_SHADER_CACHE=1] bench/first_frame.sh [BUILD_DIR] [N]
set -euo pipefail
# Without a display the script runs itself again on a private Xvfb (a shell function cannot be
# handed to xvfb-run, whose own shell drops exported functions).
if [ -z "${DISPLAY:-}" ]; then
  [ -z "${NG_FIRST_FRAME_XVFB:-}" ] || { echo "xvfb-run gave no display"; exit 1; }
  export NG_FIRST_FRAME_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@"
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
n=${2:-15}
bin=$build/bin/first_frame
[ -x "$bin" ] || { echo "no $bin (build the benchmarks first)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$root/data" "$work/data"
export SDL_AUDIODRIVER=dummy
# Cold by default: where OpenGL runs on the CPU, Mesa compiles its shaders anew in every run, as on
# a player's very first start. NG_FIRST_FRAME_SHADER_CACHE=1 measures every later start instead:
# Mesa keeps the compiled shaders in a private cache that the warm-up runs fill.
if [ -n "${NG_FIRST_FRAME_SHADER_CACHE:-}" ]; then
  export MESA_SHADER_CACHE_DIR=$work/shader-cache
else
  export MESA_SHADER_CACHE_DISABLE=true
fi

# one MODE...: milliseconds from exec to the first frame.
one() {
  local t0 t1
  t0=$(date +%s%N)
  t1=$("$bin" "$@")
  echo $(( (t1 - t0) / 1000 ))
}
median() { sort -n | awk '{ a[NR] = $1 } END { m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2; printf "%.1f", m / 1000 }'; }

run_all() {
  "$bin" bare >/dev/null && "$bin" game "$work/data" >/dev/null  # warm the file cache
  : >"$work/bare" && : >"$work/default" && : >"$work/game"
  for _ in $(seq "$n"); do
    one bare >>"$work/bare"
    one bare default >>"$work/default"
    one game "$work/data" >>"$work/game"
  done
  b=$(median <"$work/bare")
  d=$(median <"$work/default")
  g=$(median <"$work/game")
  echo "bare SDL window + the game's renderer + one present: median $b ms ($n runs)"
  echo "bare SDL window + SDL's default renderer:            median $d ms ($n runs)"
  echo "game start-up to its first frame:                     median $g ms ($n runs)"
  awk -v b="$b" -v d="$d" -v g="$g" 'BEGIN {
    printf "ratio game / bare: %.2f (against the default renderer: %.2f)\n", g / b, g / d }'
}

run_all
