#!/usr/bin/env bash
# Soaks the game: several long simulated runs side by side, each a single process under the
# address, undefined-behaviour and leak sanitizers (the debug build), playing every level with the
# smart player and romping through the screens between the attempts (host/SoakPlayer.h). Then it
# adds up what they saw: attempts, frames, error lines, sanitizer reports, crashes, and the memory
# at the start, after the first attempt and at the end.
#   tools/soak/soak.sh [minutes] [processes]      (10 minutes, 4 processes by default)
# SOAK_RESOURCES names another resource folder (a copy, so that a build can change the real one
# meanwhile); SOAK_SEED the first seed.
# SOAK_RESOURCES may be written in any form (relative, with "./" or "../", absolute).
# Every run keeps its profile, its report and its log in build/debug/soak/run-N/. The exit status is
# 0 only when no run crashed, met a sanitizer error or stalled (an attempt that did not end, or a
# screen it could not leave), none logged a warning or error of a kind it had not logged by the end
# of its first attempt, and none's heap grew by more than 5 % between its first attempt and its last
# one at the same level. The resident memory is shown beside it but does not fail a run: under the
# sanitizers it holds their own bookkeeping, which grows for a long while whatever the game does.
set -euo pipefail
cd "$(dirname "$0")/../.."

minutes=${1:-10}
processes=${2:-4}
if ! [[ $minutes =~ ^[0-9]+$ && $processes =~ ^[0-9]+$ ]] || [ "$minutes" -lt 1 ] || [ "$processes" -lt 1 ]; then
  echo "usage: tools/soak/soak.sh [minutes] [processes]" >&2
  exit 2
fi

cmake --preset debug >/dev/null
cmake --build --preset debug -j "$processes" --target quellmoor

out=build/debug/soak
rm -rf "$out"
mkdir -p "$out"
# The runs play a copy, so that the build can go on meanwhile.
host=$out/quellmoor
cp build/debug/host/quellmoor "$host"
# A quarantine of its default size (256 MB) fills for the first hour and would read as growth;
# 16 MB still catches a use soon after a free. Freed memory goes back to the system every second,
# so that the resident memory follows what the game holds. Leaks are looked for when each run ends.
export ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=16:allocator_release_to_os_interval_ms=1000:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1
export QUELLMOOR_LOG=info
base=${SOAK_SEED:-$(date +%s)}
echo "soak: $processes runs of $minutes min, seeds $base + 1..$processes, in $out"

pids=()
for n in $(seq 1 "$processes"); do
  mkdir -p "$out/run-$n"
  "$host" --simulate --autoplay soak --soak-seconds $((minutes * 60)) --seed $((base + n)) \
    --video ready --offers --native-ads --icon --resources "${SOAK_RESOURCES:-build/debug/Resources}" \
    --user-data "$out/run-$n/profile" \
    >"$out/run-$n/report.json" 2>"$out/run-$n/log.txt" &
  pids+=($!)
done

field() { # file key
  sed -n "s/.*\"$2\":\([0-9]*\).*/\1/p" "$1" | head -n 1
}

# The kinds of warning and error lines of log (numbers and paths of the run's own folders made
# alike), first those logged up to the end of the first attempt, then those logged after it that
# were not among them.
warning_kinds() { # log
  sed -n -e '/^\(warning\|error\) \[/{s/[0-9][0-9]*/N/g;p}' -e '/result shown:/q' "$1" | sort -u
}
# The soak's own lines (its stalls count on their own) and the warnings its romp provokes on
# purpose (an unknown product bought) are no news.
new_warnings() { # log
  awk '/result shown:/ { started = 1; next } started && /^(warning|error) \[/ { print }' "$1" |
    { grep -v -e '^warning \[soak\]' -e 'purchase of unknown product "quellmoor.unknown"' || true; } |
    sed 's/[0-9][0-9]*/N/g' | sort -u | comm -13 <(warning_kinds "$1") -
}

growth() { # first end: prints the change; false when it is above 5 %
  if [ "${1:-0}" -le 0 ]; then
    echo n/a
    return 0
  fi
  awk -v a="$1" -v b="$2" 'BEGIN { printf "%+.1f%%", (b - a) * 100 / a; exit (b > a * 1.05) }'
}

failed=0
total_attempts=0 total_won=0 total_frames=0 total_errors=0 total_sanitizer=0 total_stalls=0 crashes=0
total_new=0
columns='%-4s %8s %6s %10s %6s %6s %6s %9s %9s %9s %9s %7s %9s %9s %7s\n'
# shellcheck disable=SC2059
printf "$columns" run attempts won frames stalls errors sanit. "RSS start" "RSS first" "RSS last" "RSS end" \
  growth "heap 1st" "heap last" growth
for n in $(seq 1 "$processes"); do
  status=0
  wait "${pids[$((n - 1))]}" || status=$?
  report=$out/run-$n/report.json
  log=$out/run-$n/log.txt
  sanitizer=$(grep -c -E "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$log" || true)
  if [ "$status" -ne 0 ] || ! grep -q '"attempts"' "$report"; then
    crashes=$((crashes + 1))
    failed=1
    echo "run $n: ended with status $status; see $log" >&2
  fi
  attempts=$(field "$report" attempts) won=$(field "$report" won) frames=$(field "$report" frames)
  stalls=$(field "$report" stalls) errors=$(field "$report" errors)
  start=$(field "$report" rssStartKb) first=$(field "$report" rssFirstKb) end=$(field "$report" rssEndKb)
  last=$(field "$report" rssLastKb)
  heapFirst=$(field "$report" heapFirstKb) heapLast=$(field "$report" heapLastKb)
  # Growth is read between the first and the last attempt at the same level: the same point of
  # the same level holds the same, apart from what grew.
  growth=$(growth "$first" "$last") || true
  heapGrowth=$(growth "$heapFirst" "$heapLast") || failed=1
  if [ "${stalls:-0}" -gt 0 ]; then
    failed=1
    echo "run $n: $stalls attempts stalled; see $log" >&2
  fi
  newWarnings=$(new_warnings "$log")
  if [ -n "$newWarnings" ]; then
    failed=1
    total_new=$((total_new + $(printf '%s\n' "$newWarnings" | wc -l)))
    printf 'run %s: warnings it had not logged by the end of its first attempt:\n%s\n' "$n" "$newWarnings" >&2
  fi
  # shellcheck disable=SC2059
  printf "$columns" "$n" "${attempts:-?}" "${won:-?}" "${frames:-?}" "${stalls:-?}" "${errors:-?}" \
    "$sanitizer" "${start:-?}" "${first:-?}" "${last:-?}" "${end:-?}" "$growth" "${heapFirst:-?}" \
    "${heapLast:-?}" "$heapGrowth"
  total_attempts=$((total_attempts + ${attempts:-0}))
  total_won=$((total_won + ${won:-0}))
  total_frames=$((total_frames + ${frames:-0}))
  total_stalls=$((total_stalls + ${stalls:-0}))
  total_errors=$((total_errors + ${errors:-0}))
  total_sanitizer=$((total_sanitizer + sanitizer))
done
[ "$total_sanitizer" -gt 0 ] && failed=1
[ "$total_stalls" -gt 0 ] && failed=1
echo "soak: $total_attempts attempts ($total_won won, $total_stalls stalled), $total_frames frames," \
  "$total_errors error lines, $total_new new kinds of warning, $total_sanitizer sanitizer reports," \
  "$crashes crashed runs" \
  "(memory in KiB: resident, and the heap's blocks in use)"
exit "$failed"
