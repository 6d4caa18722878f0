#!/usr/bin/env bash
# Makes the game's own sound effects and music and writes them into data/:
#   data/zem-soundfx/*.wav   clicks and ticks synthesised with sox, spoken announcements from
#                            espeak-ng given a cold terminal voice with sox (16 kHz mono)
#   data/zem-music/*.mp3     short loops synthesised by tools/gen_music.py, encoded with lame
#   data/zem-music/zem-playlist-*.txt
# Needs sox, espeak-ng, lame and python3 (Debian: sox espeak-ng lame). The generated files are
# committed, so the game and its tests never need these tools.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
fx="$root/data/zem-soundfx"
music="$root/data/zem-music"
for tool in sox espeak-ng lame python3; do
  command -v "$tool" >/dev/null || { echo "gen-sounds: $tool is missing" >&2; exit 1; }
done
mkdir -p "$fx" "$music"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# --- clicks and ticks: a few milliseconds each, they follow keys and progress bars
sox -n -r 16000 -b 16 -c 1 "$fx/qosfx-click.wav" synth 0.025 square 1800 fade q 0 0.025 0.02 \
    gain -6
sox -n -r 16000 -b 16 -c 1 "$fx/qosfx-tick.wav" synth 0.03 sine 2600 fade q 0.002 0.03 0.025 \
    gain -8

# --- spoken announcements: file name, then the words
voices=(
  "voice-secure|Secure."
  "voice-accepted|Accepted."
  "voice-access-denied|Access denied."
  "voice-all-systems-operational|All systems operational."
  "voice-closing|Closing."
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
  espeak-ng -v en -s 150 -p 35 -w "$tmp/$name.wav" "$words"
  # Narrow band, a little flange and a short room: a terminal talking, not a person.
  sox "$tmp/$name.wav" -r 16000 -b 16 -c 1 "$fx/$name.wav" \
      highpass 300 lowpass 3800 flanger 0 1 0 40 0.6 sine 25 lin \
      reverb 15 50 30 silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse norm -3
done

# --- music: short loops, low bitrate mono
python3 "$root/tools/gen_music.py" "$tmp" >/dev/null
for wav in "$tmp"/nullgrid-*.wav; do
  name=$(basename "$wav" .wav)
  lame --quiet --noreplaygain -m m -b 32 --resample 22.05 \
       --tt "$name" --ta "NullGrid" "$wav" "$music/$name.mp3"
done

# Playlists: the count, then one track name per line; the last name ends the file.
printf '1\nnullgrid-menu-standby.mp3' >"$music/zem-playlist-menu.txt"
printf '2\nnullgrid-game-carrier.mp3\nnullgrid-game-backdoor.mp3' >"$music/zem-playlist-game.txt"
echo "gen-sounds: wrote $(ls "$fx" | wc -l) effects and $(ls "$music"/*.mp3 | wc -l) tracks"
