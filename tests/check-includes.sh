#!/usr/bin/env bash
# Dependencies run downhill: a folder of src/ may include its own headers and those of folders
# below it, never one above or beside it. Prints every include that runs the wrong way.
set -u
src=$1
rank() {
  case $1 in
    platform) echo 0 ;;
    state) echo 1 ;;
    config) echo 2 ;;
    player | render | audio) echo 3 ;;
    console) echo 4 ;;
    world) echo 5 ;;
    commands) echo 6 ;;
    shell) echo 7 ;;
    runner) echo 8 ;;
    modtool) echo 9 ;;
    app) echo 10 ;;
    *) echo -1 ;;
  esac
}
status=0
for dir in "$src"/*/; do
  from=$(basename "$dir")
  from_rank=$(rank "$from")
  while IFS=: read -r file line to; do
    [ "$to" = "$from" ] && continue
    to_rank=$(rank "$to")
    if [ "$from_rank" -lt 0 ] || [ "$to_rank" -lt 0 ] || [ "$to_rank" -ge "$from_rank" ]; then
      echo "${file#"$src"/}:$line: $from includes $to"
      status=1
    fi
  done < <(grep -rnoE '^#include "[a-z_]+/' "$dir" | sed -E 's|^([^:]+):([0-9]+):#include "([a-z_]+)/|\1:\2:\3|')
done
exit $status
