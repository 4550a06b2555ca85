#!/usr/bin/env bash
# Runs the soak script against the headless game with a fresh data directory and checks that it
# fought all along and stayed healthy: exit code 0 (the script checks each round's robot is driven
# by the autopilot), no warning or error logged, the autopilot applied in every round, levels won
# along the way, and memory that does not grow once the game has warmed up. Memory is the heap in
# use the game logs at each scene load: the same points of the game in every run (sampling from
# outside would catch a run going 100 times real time at random moments, and the resident size
# moves with the allocator's returns to the system). The lowest of the loads in the second fifth is
# compared with the lowest of the fifth before the end. The resident peak is sampled from outside.
# Usage: run-soak.sh GAME SCRIPT [GROWTH_LIMIT_KB]   (a round is an "autopilot on" line of SCRIPT)
set -uo pipefail
game="$1"; script="$2"; limit_kb="${3:-400}"
rounds=$(grep -c "^autopilot on" "$script")
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
log="$data/soak.log"
samples="$data/rss"

start=$(date +%s%N)
"$game" --headless --log-level info --data-dir "$data/store" --scene ZN_Gameplay --script "$script" >"$log" 2>&1 &
pid=$!
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
  [ -z "$rss" ] || echo "$(( ($(date +%s%N) - start) / 1000000 )) $rss" >>"$samples"
  sleep 0.02
done
wait "$pid"; code=$?
wall_ms=$(( ($(date +%s%N) - start) / 1000000 ))
# Lowest heap in use (kB) the game logged at the scene loads between the fractions FROM and TO of
# all its loads, or nothing.
floor() {
  grep -oE "Active scene: .* \(heap in use [0-9]+ kB" "$log" | grep -oE "[0-9]+ kB" | tr -d ' kB' |
    awk -v from="$1" -v to="$2" '{v[NR] = $1} END {
      for (i = 1; i <= NR; ++i) if (i > from * NR && i <= to * NR && (m == "" || v[i] < m)) m = v[i]; print m}'
}
warm_kb=$(floor 0.2 0.4)
late_kb=$(floor 0.78 0.98)
peak_kb=$(awk '$2 > m {m = $2} END {print m}' "$samples")

fail() { echo "soak failed: $*"; grep -E "\[(warning|error|critical)\]" "$log" | head -20; exit 1; }
played=$(grep -c "Autopilot on" "$log")
decided=$(grep -cE "Level [0-9]+ (completed|failed) after" "$log")
completed=$(grep -cE "Level [0-9]+ completed after" "$log")
echo "soak: $rounds rounds, $decided levels decided ($completed completed), ${wall_ms} ms wall;" \
     "heap in use kB: ${warm_kb:-?} in the second fifth, ${late_kb:-?} in the last; resident peak $peak_kb kB"
[ $code -eq 0 ] || { tail -20 "$log"; fail "the game exited with code $code"; }
! grep -qE "\[(warning|error|critical)\]" "$log" || fail "warnings or errors were logged"
[ "$played" -ge "$rounds" ] || fail "the autopilot took over $played times in $rounds rounds"
[ "$completed" -gt 0 ] || fail "no level was won: the robots did not fight"
[ -n "$warm_kb" ] && [ -n "$late_kb" ] || fail "too few scene loads logged their heap in use"
[ $((late_kb - warm_kb)) -le "$limit_kb" ] ||
  fail "the heap in use grew by $((late_kb - warm_kb)) kB (limit $limit_kb kB)"
