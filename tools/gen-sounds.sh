#!/usr/bin/env bash
# Makes the game's own sound effects and music and writes them into data/:
#   data/zem-soundfx/*.wav   clicks and ticks synthesised with sox; spoken announcements from
#                            espeak-ng, turned into a cold machine voice with sox (22 kHz mono)
#   data/zem-music/*.mp3     tracks synthesised by tools/gen_music.py, encoded with lame
#   data/zem-music/zem-playlist-*.txt
# Needs sox, espeak-ng, lame and python3 (scripts/assets installs them). The generated files are
# committed, so the game and its tests never need these tools.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
fx="$root/data/zem-soundfx"
music="$root/data/zem-music"
py=${PYTHON:-python3}
for tool in sox espeak-ng lame "$py"; do
  command -v "$tool" >/dev/null || { echo "gen-sounds: $tool is missing" >&2; exit 1; }
done
mkdir -p "$fx" "$music"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# sox dithers with a random generator unless told otherwise; -R keeps every run byte-identical.
sx() { sox -R "$@"; }

# --- clicks and ticks: a few milliseconds each. The tick follows every typed character of a
# level intro and every second of a crack, so it stays short, soft and high.
sx -n -r 22050 -b 16 -c 1 "$fx/qosfx-click.wav" synth 0.014 square 1400 gain -9 highpass 600 \
    fade h 0.001 0.014 0.011
sx -n -r 22050 -b 16 -c 1 "$fx/qosfx-tick.wav" synth 0.018 sine 3300 fade h 0.001 0.018 0.015 \
    gain -12

# --- spoken announcements: file name, then the words
voices=(
  "voice-secure|Secure."
  "voice-accepted|Accepted."
  "voice-access-denied|Access denied."
  "voice-all-systems-operational|All systems operational."
  "voice-closing|Closing connection."
  "voice-complete|Complete."
  "voice-connecting|Connecting."
  "voice-disconnecting|Disconnecting."
  "voice-downloading|Downloading."
  "voice-incoming-transmission|Incoming transmission."
  "voice-loading|Loading."
  "voice-piy|Please identify yourself."
  "voice-please-confirm|Please confirm."
  "voice-pleasehold|Please hold."
  "voice-system-activated|System activated."
  "voice-welcome|Welcome."
)
for entry in "${voices[@]}"; do
  name=${entry%%|*}
  words=${entry#*|}
  espeak-ng -v en-us+m3 -s 145 -p 28 -a 110 -w "$tmp/$name.wav" "$words"
  # A little lower, band-limited like a speaker grille, a fast tremolo and a short comb echo
  # for the metal, then a small room: a terminal talking, not a person.
  sx "$tmp/$name.wav" -r 22050 -b 16 -c 1 "$fx/$name.wav" \
      gain -6 pitch -120 highpass 280 lowpass 4200 tremolo 95 22 echo 0.8 0.75 9 0.35 \
      overdrive 3 8 reverb 12 40 25 \
      silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse norm -2
done

# --- music: a minute or more each, mono 64 kbit/s
"$py" "$root/tools/gen_music.py" "$tmp" >/dev/null
for wav in "$tmp"/nullgrid-*.wav; do
  name=$(basename "$wav" .wav)
  lame --quiet --noreplaygain -q 2 -m m -b 64 --tt "$name" --ta "NullGrid" "$wav" \
       "$music/$name.mp3"
done

# Playlists: the count, then one track name per line; the last name ends the file.
printf '2\nnullgrid-menu-standby.mp3\nnullgrid-menu-afterhours.mp3' >"$music/zem-playlist-menu.txt"
printf '2\nnullgrid-game-carrier.mp3\nnullgrid-game-backdoor.mp3' >"$music/zem-playlist-game.txt"
echo "gen-sounds: wrote $(ls "$fx" | wc -l) effects and $(ls "$music"/*.mp3 | wc -l) tracks"
