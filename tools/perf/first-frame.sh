#!/bin/bash
# The first frame in a window: RUNS fresh starts (a new profile each) in a 720x1280 Xvfb screen,
# read from the host's own "first frame shown" line (milliseconds after the process started).
# Prints each and min/median/max.
#   tools/perf/first-frame.sh [RUNS=10]               (from the project's root)
# No sound driver is forced: on a machine without a sound card SDL's search for one is part of it.
set -u
runs=${1:-10}
cmake --preset release >/dev/null && cmake --build --preset release -j"${QUELLMOOR_JOBS:-6}" >/dev/null ||
  { echo "release build failed"; exit 1; }
command -v Xvfb >/dev/null || apt-get install -y -qq xvfb >/dev/null 2>&1
tmp=$(mktemp -d); disp=:$((200 + RANDOM % 500))
Xvfb $disp -screen 0 720x1280x24 >/dev/null 2>&1 & xv=$!
trap 'kill $xv 2>/dev/null; rm -rf "$tmp"' EXIT
sleep 1; all=""
for _ in $(seq "$runs"); do
  rm -rf "$tmp/u"
  DISPLAY=$disp timeout 10 build/release/host/quellmoor --user-data "$tmp/u" --frames 30 >"$tmp/log" 2>&1
  ms=$(grep -o 'first frame shown [0-9]* ms' "$tmp/log" | grep -o '[0-9]*' | head -1)
  all="$all ${ms:-9999}"
done
echo "first frame (ms):$all"
echo $all | tr ' ' '\n' | sort -n |
  awk '{v[NR]=$1} END {printf "first frame (ms): min %d median %g max %d\n", v[1], (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2), v[NR]}'
