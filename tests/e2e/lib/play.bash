# Helpers for playing the real game by X key presses and clicks: waiting on the log, screenshots kept for people to look at, and pixel counts in regions. Sourced after
# common.bash.

SHOTS=$BUILD/screenshots
mkdir -p "$SHOTS"

# log_count TEXT: how many lines of application.log hold the fixed TEXT; "~REGEX" counts the
# lines that match the extended regular expression instead.
log_count() {
  local how=(-F -- "$1")
  [[ $1 == "~"* ]] && how=(-E -- "${1#"~"}")
  local n
  n=$(grep -c "${how[@]}" "$APP_LOG" 2>/dev/null)
  echo "${n:-0}"  # no log yet: none
}

# wait_log_count TEXT N SECONDS: until TEXT (as log_count takes it) is in N lines of the log.
wait_log_count() {
  local limit
  limit=$(patient "$3")
  for _ in $(seq "$limit"); do
    [ "$(log_count "$1")" -ge "$2" ] && return 0
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
  done
  [ "$(log_count "$1")" -ge "$2" ]
}

# shot NAME: a screenshot of the whole X screen, kept in the build's screenshots folder.
shot() {
  echo "  $(( SECONDS - ${T0:-0} )) s: $1"
  import -window root "$SHOTS/$1.png" 2>/dev/null || fail "no screenshot $1"
}

# colour_pixels NAME X Y W H R G B: pixels of that screenshot region within a small distance of
# the colour (the bitmap font draws its exact colour; TrueType edges blend into the background).
colour_pixels() {
  convert "$SHOTS/$1.png" -crop "${4}x${5}+${2}+${3}" +repage -alpha off -fuzz 6% \
    -fill white -opaque "rgb($6,$7,$8)" -fill black +opaque white \
    -format "%[fx:round(mean*w*h)]" info:
}

# changed_pixels A B X Y W H: pixels of the region that differ between two screenshots.
changed_pixels() {
  convert "$SHOTS/$1.png" "$SHOTS/$2.png" -crop "${5}x${6}+${3}+${4}" +repage -alpha off \
    -compose difference -composite -threshold 3% -format "%[fx:round(mean*w*h)]" info: |
    tail -n 1
}

# wait_pixels NAME X Y W H R G B MIN SECONDS: screenshots until the region holds MIN pixels of
# the colour (the frame that shows a change can come a little after the event).
wait_pixels() {
  local limit=$(( $(patient "${10}") / 10 ))
  local start=$SECONDS n=0
  while :; do
    shot "$1"
    n=$(colour_pixels "$1" "$2" "$3" "$4" "$5" "$6" "$7" "$8" 2>/dev/null)
    n=${n:-0}
    [ "$n" -ge "$9" ] && return 0
    [ $(( SECONDS - start )) -ge "$limit" ] && break
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.3
  done
  echo "region ${4}x${5}+${2}+${3} of $1 holds $n pixels of rgb($6,$7,$8), wanted $9"
  return 1
}

# press KEYS...: real key presses into the window under the pointer, one at a time, with a short
# gap so that every press meets a frame of its own even on a loaded machine.
press() {
  for k in "$@"; do
    xdotool key "$k"
    sleep 0.15
  done
}

# type_text TEXT: typed key by key.
type_text() {
  xdotool type --delay 120 "$1"
  sleep 0.2
}

# click_at X Y: the pointer moves there, rests a moment (the game reads the position in a frame),
# then the left button goes down and up.
click_at() {
  xdotool mousemove "$1" "$2"
  sleep 0.4
  xdotool click 1
  sleep 0.2
}

# peak_sample FILE: the largest absolute 16-bit sample in raw audio.
peak_sample() {
  python3 -c '
import sys, array
data = open(sys.argv[1], "rb").read()
a = array.array("h", data[: len(data) // 2 * 2])
print(max((abs(x) for x in a), default=0))' "$1"
}

# skin_colour INDEX: "R G B" of a line of the default skin (1-based; 7 is the text colour).
skin_colour() {
  sed -n "${1}p" "$WORK/game/zem-skins/terminal/colors.txt" | tr -d '\r'
}

# start_window_manager: openbox on the test's display, waited for until it manages the screen: a
# window mapped while the manager is still taking over can wait forever for its map notice.
start_window_manager() {
  # An openbox that finds the display not yet ready ends at once ("Failed to open the display",
  # one CI run in many); a new one is started, up to three, before the test gives up.
  local attempt
  for attempt in 1 2 3; do
    openbox >"$WORK/openbox.log" 2>&1 &
    WM_PID=$!
    GAME_PIDS+=("$WM_PID")
    for _ in $(seq "$(patient 20)"); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
      kill -0 "$WM_PID" 2>/dev/null || break
      sleep 0.1
    done
    kill -0 "$WM_PID" 2>/dev/null && fail "openbox did not start: $(tail -n 3 "$WORK/openbox.log")"
    echo "openbox ended (attempt $attempt): $(tail -n 1 "$WORK/openbox.log")" >&2
  done
  fail "openbox ended: $(tail -n 3 "$WORK/openbox.log")"
}

# A test stopped from outside (ctest's time limit, Ctrl+C) still runs the EXIT trap that stops
# the game and the X server.
trap 'exit 143' TERM
trap 'exit 130' INT
