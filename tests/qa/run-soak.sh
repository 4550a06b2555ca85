#!/usr/bin/env bash
# Runs the soak script against the headless game with a fresh data directory and checks that it
# fought all along and stayed healthy: exit code 0 (the script checks each round's robot is driven
# by the autopilot), no warning or error logged, the autopilot applied in every round, levels won
# along the way, and memory that does not grow once the game has warmed up. Memory is the resident
# size sampled through the run; each scene load lifts it for a moment, so the lowest sample of the
# fifth before the end is compared with the lowest of the second fifth (of the wall time, every
# round taking as many frames).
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
# Lowest resident size (kB) sampled between the fractions FROM and TO of the run, or nothing.
floor() {
  awk -v from="$1" -v to="$2" -v wall="$wall_ms" \
    '$1 >= from * wall && $1 < to * wall && (m == "" || $2 < m) {m = $2} END {print m}' "$samples"
}
warm_kb=$(floor 0.2 0.4)
late_kb=$(floor 0.78 0.98)  # the game shuts down at the very end
peak_kb=$(awk '$2 > m {m = $2} END {print m}' "$samples")

fail() { echo "soak failed: $*"; grep -E "\[(warning|error|critical)\]" "$log" | head -20; exit 1; }
played=$(grep -c "Autopilot on" "$log")
decided=$(grep -cE "Level [0-9]+ (completed|failed) after" "$log")
completed=$(grep -cE "Level [0-9]+ completed after" "$log")
echo "soak: $rounds rounds, $decided levels decided ($completed completed), ${wall_ms} ms wall;" \
     "resident kB: ${warm_kb:-?} in the second fifth, ${late_kb:-?} in the last, peak $peak_kb"
[ $code -eq 0 ] || { tail -20 "$log"; fail "the game exited with code $code"; }
! grep -qE "\[(warning|error|critical)\]" "$log" || fail "warnings or errors were logged"
[ "$played" -ge "$rounds" ] || fail "the autopilot took over $played times in $rounds rounds"
[ "$completed" -gt 0 ] || fail "no level was won: the robots did not fight"
[ -n "$warm_kb" ] && [ -n "$late_kb" ] || fail "too few memory samples (a run this fast cannot be judged)"
[ $((late_kb - warm_kb)) -le "$limit_kb" ] ||
  fail "resident memory grew by $((late_kb - warm_kb)) kB (limit $limit_kb kB)"
