#!/usr/bin/env bash
# scripts/deps on a machine where packages are missing, as root and as a user with sudo. Stand-ins
# for id, sudo, dpkg-query and apt-get record what would run; the stand-in sudo drops the caller's
# environment the way the real one does, so apt-get must still see the non-interactive front end.
set -u
SRC=$(cd "$2" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

mkdir -p "$WORK/bin"
cat >"$WORK/bin/id" <<'EOF'
#!/bin/sh
echo "$FAKE_UID"
EOF
cat >"$WORK/bin/sudo" <<'EOF'
#!/bin/sh
echo "sudo" >>"$FAKE_LOG"
exec env -i PATH="$PATH" FAKE_LOG="$FAKE_LOG" "$@"
EOF
cat >"$WORK/bin/dpkg-query" <<'EOF'
#!/bin/sh
for p in $FAKE_MISSING; do
  case " $* " in *" $p "*) exit 1 ;; esac
done
echo "install ok installed"
EOF
cat >"$WORK/bin/apt-get" <<'EOF'
#!/bin/sh
echo "apt-get $* [${DEBIAN_FRONTEND:-}]" >>"$FAKE_LOG"
EOF
chmod +x "$WORK/bin"/*

# uid | missing packages | what must have run, one step per line
cases=(
  "0|xdotool cmake|apt-get update -qq [noninteractive]
apt-get install -y -qq --no-install-recommends cmake xdotool [noninteractive]"
  "1000|xvfb|sudo
apt-get update -qq [noninteractive]
sudo
apt-get install -y -qq --no-install-recommends xvfb [noninteractive]"
  "1000||"
)
for c in "${cases[@]}"; do
  IFS='|' read -r uid missing want <<<"$c"
  want=${c#*|*|}
  log=$WORK/log
  : >"$log"
  FAKE_UID=$uid FAKE_MISSING=$missing FAKE_LOG=$log PATH="$WORK/bin:$PATH" \
    bash "$SRC/scripts/deps" >/dev/null || fail "uid $uid, missing [$missing]: deps failed"
  got=$(cat "$log")
  [ "$got" = "$want" ] || fail "uid $uid, missing [$missing]: ran
$got
expected
$want"
done
echo "ok"
