#!/bin/bash
# The most memory the desktop host holds (peak resident set, from GNU time): level 1 on autoplay
# for 20 s in a 720x1280 Xvfb window, and headless at 720x1280 and 1536x2048 for 1200 frames.
#   tools/perf/memory.sh                              (from the project's root)
set -u
cmake --preset release >/dev/null && cmake --build --preset release -j"${QUELLMOOR_JOBS:-6}" >/dev/null ||
  { echo "release build failed"; exit 1; }
command -v Xvfb >/dev/null || apt-get install -y -qq xvfb >/dev/null 2>&1
[ -x /usr/bin/time ] || apt-get install -y -qq time >/dev/null 2>&1
tmp=$(mktemp -d); disp=:$((200 + RANDOM % 500))
Xvfb $disp -screen 0 720x1280x24 >/dev/null 2>&1 & xv=$!
trap 'kill $xv 2>/dev/null; rm -rf "$tmp"' EXIT
sleep 1
peak() { # label, then the host's options
  local label=$1; shift
  rm -rf "$tmp/u"
  DISPLAY=$disp SDL_AUDIODRIVER=dummy /usr/bin/time -f %M -o "$tmp/rss" build/release/host/quellmoor \
    --level 1 --autoplay --seed 7 --user-data "$tmp/u" "$@" >/dev/null 2>&1
  echo "$label: $(( $(tail -1 "$tmp/rss") / 1024 )) MB peak resident"
}
peak "window 720x1280, 20 s" --frames 1200
peak "headless 720x1280, 1200 frames" --headless --frames 1200
peak "headless 1536x2048, 1200 frames" --headless --size 1536x2048 --frames 1200
