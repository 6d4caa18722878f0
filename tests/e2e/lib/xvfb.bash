# A private Xvfb for a test run, shared by the end-to-end library and scripts/test.
#
# xvfb_start SIZE TENTHS: Xvfb on a free display number with a SIZE screen (WxHxD); XVFB_PID is
# its process and DISPLAY is exported. TENTHS (tenths of a second) bounds each of the two waits.
# On failure it returns 1 with the reason in XVFB_ERROR.
# The server tells its number before it takes clients (a window manager started at once failed to
# open the display one run in ten), so the display counts as started once a client gets an answer.
xvfb_start() {
  local fdfile
  fdfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$fdfile" 2>/dev/null &
  XVFB_PID=$!
  for _ in $(seq "$2"); do
    [ -s "$fdfile" ] && break
    sleep 0.1
  done
  if [ ! -s "$fdfile" ]; then
    rm -f "$fdfile"
    XVFB_ERROR="Xvfb did not start"
    return 1
  fi
  DISPLAY=:$(head -n 1 "$fdfile")
  export DISPLAY
  rm -f "$fdfile"
  for _ in $(seq "$2"); do
    xprop -root >/dev/null 2>&1 && return 0
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  XVFB_ERROR="Xvfb on $DISPLAY takes no clients"
  return 1
}
