#!/usr/bin/env bash
# Writes the fuzzer's seed corpus (tests/fuzz/corpus/): one input per level of the shipped stories
# and of the test fixtures' story, its text files as sections and, where the level has a
# walkthrough, the walkthrough's lines as the play. Pictures stay out (the harness brings its own).
#   tests/fuzz/make-corpus.sh [REPO]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
out=$root/tests/fuzz/corpus
rm -rf "$out"
mkdir -p "$out"

pack() {  # LEVEL_DIR WALKTHROUGH_OR_EMPTY OUTPUT
  local level=$1 walk=$2 file
  {
    (cd "$level" && find . -type f ! -name '*.bmp' ! -name '*.png' | LC_ALL=C sort) |
      while read -r file; do
        printf '@@ %s\n' "${file#./}"
        cat "$level/$file"
        # a section ends at a line break
        [ -z "$(tail -c 1 "$level/$file")" ] || printf '\n'
      done
    printf '@@ play\n'
    if [ -n "$walk" ]; then
      sed -n '/^# play$/,$p' "$walk" | grep -v -e '^#' -e '^dump' -e '^$'
    else
      printf 'cmd help\ncmd scan\nwait 3000\nkey f2\nkey f2\ncmd ls\n'
    fi
  } >"$3"
}

for list in "$root"/data/zem-stories/*/level-list "$root"/tests/fixtures/world/story-*/level-list; do
  story_dir=$(dirname "$list")
  story=$(basename "$story_dir")
  n=0
  for level in $(tail -n +2 "$list" | tr -d '\r'); do
    n=$((n + 1))
    [ -d "$story_dir/$level" ] || continue
    walk=$root/tests/walkthroughs/$story-$n.ngs
    [ -f "$walk" ] || walk=
    pack "$story_dir/$level" "$walk" "$out/$story-$n"
  done
done
ls "$out" | wc -l
