#!/bin/bash
# CPU per second of play in a window, Quellmoor level 1 on autoplay beside Frozen Bubble 2 level 1,
# in one Xvfb screen of 720x1280, t = 6-26 s of each run; ROUNDS rounds of Q FB FB Q interleaved.
# Prints each run, then min/median/max of both and the ratio of the medians.
#   tools/perf/window-cpu-vs-peer.sh [ROUNDS=3]       (from the project's root)
# Builds the release preset first (QUELLMOOR_JOBS jobs, 6 by default). Installs xvfb and Debian's
# frozen-bubble for the measurement only, when they are missing.
set -u
rounds=${1:-3}
cmake --preset release >/dev/null && cmake --build --preset release -j"${QUELLMOOR_JOBS:-6}" >/dev/null ||
  { echo "release build failed"; exit 1; }
command -v Xvfb >/dev/null || apt-get install -y -qq xvfb >/dev/null 2>&1
[ -x /usr/games/frozen-bubble ] || apt-get install -y -qq frozen-bubble >/dev/null 2>&1
tmp=$(mktemp -d); disp=:$((200 + RANDOM % 500))
Xvfb $disp -screen 0 720x1280x24 >/dev/null 2>&1 & xv=$!
trap 'kill $xv 2>/dev/null; rm -rf "$tmp"' EXIT
sleep 1; tick=$(getconf CLK_TCK)
cpu() { awk '{print $14+$15}' /proc/$1/stat 2>/dev/null || echo 0; }
one() { # CPU cores used between t = 6 s and t = 26 s
  rm -rf "$tmp/u"; mkdir -p "$tmp/fb" "$tmp/u"
  case $1 in
    Q) DISPLAY=$disp SDL_AUDIODRIVER=dummy build/release/host/quellmoor --level 1 --autoplay --user-data "$tmp/u" >/dev/null 2>&1 & ;;
    FB) HOME="$tmp/fb" DISPLAY=$disp /usr/games/frozen-bubble --no-sound --solo --level 1 --no-fullscreen >/dev/null 2>&1 & ;;
  esac
  local pid=$!; sleep 6; local c0; c0=$(cpu $pid); sleep 20; local c1; c1=$(cpu $pid)
  kill $pid 2>/dev/null; wait $pid 2>/dev/null
  echo "scale=4; ($c1 - $c0) / $tick / 20" | bc
}
stats() { sort -n | awk '{v[NR]=$1} END {printf "min %.4f median %.4f max %.4f", v[1], (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2), v[NR]}'; }
q=""; f=""
for _ in $(seq "$rounds"); do
  a=$(one Q); b=$(one FB); c=$(one FB); d=$(one Q)
  echo "quellmoor $a $d, frozen-bubble $b $c"
  q="$q $a $d"; f="$f $b $c"
done
qs=$(echo $q | tr ' ' '\n' | stats); fs=$(echo $f | tr ' ' '\n' | stats)
qm=$(echo "$qs" | awk '{print $4}'); fm=$(echo "$fs" | awk '{print $4}')
echo "window CPU (cores), quellmoor: $qs"
echo "window CPU (cores), frozen-bubble: $fs"
echo "ratio of the medians: $(echo "scale=2; $qm / $fm" | bc)"
