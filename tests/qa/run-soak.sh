#!/usr/bin/env bash
# Runs the soak script against the headless game with a fresh data directory and checks that it
# fought all along and stayed healthy: exit code 0, no warning or error logged, every round's
# robot driven by the autopilot, levels won along the way, and memory that does not grow once the
# game has warmed up. Memory is the resident size sampled with the round the log has reached; each
# scene load lifts it for a moment, so the lowest sample of the last fifth of the rounds is
# compared with the lowest of the second fifth.
# Usage: run-soak.sh GAME SCRIPT [GROWTH_LIMIT_KB]   (a round is an "autopilot on" line of SCRIPT)
set -uo pipefail
game="$1"; script="$2"; limit_kb="${3:-1024}"
rounds=$(grep -c "^autopilot on" "$script")
fifth=$((rounds / 5))
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
log="$data/soak.log"
samples="$data/rss"

start=$(date +%s.%N)
"$game" --headless --log-level info --data-dir "$data/store" --scene ZN_Gameplay --script "$script" >"$log" 2>&1 &
pid=$!
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
  [ -z "$rss" ] || echo "$(grep -c "Autopilot on" "$log") $rss" >>"$samples"
  sleep 0.1
done
wait "$pid"; code=$?
wall=$(echo "$(date +%s.%N) - $start" | bc)
# Lowest resident size (kB) over the rounds [from, to), or nothing without a sample there.
floor() { awk -v from="$1" -v to="$2" '$1 >= from && $1 < to && (m == "" || $2 < m) {m = $2} END {print m}' "$samples"; }
warm_kb=$(floor "$fifth" $((2 * fifth)))
late_kb=$(floor $((rounds - fifth)) $((rounds + 1)))
peak_kb=$(awk '$2 > m {m = $2} END {print m}' "$samples")

fail() { echo "soak failed: $*"; grep -E "\[(warning|error|critical)\]" "$log" | head -20; exit 1; }
played=$(grep -c "Autopilot on" "$log")
decided=$(grep -cE "Level [0-9]+ (completed|failed) after" "$log")
completed=$(grep -cE "Level [0-9]+ completed after" "$log")
echo "soak: $played rounds, $decided levels decided ($completed completed), ${wall} s wall;" \
     "resident kB: ${warm_kb:-?} in rounds $fifth-$((2 * fifth - 1)), ${late_kb:-?} in the last $fifth, peak $peak_kb"
[ $code -eq 0 ] || { tail -20 "$log"; fail "the game exited with code $code"; }
! grep -qE "\[(warning|error|critical)\]" "$log" || fail "warnings or errors were logged"
[ "$played" -eq "$rounds" ] || fail "$played rounds played, $rounds expected"
[ "$completed" -gt 0 ] || fail "no level was won: the robots did not fight"
[ -n "$warm_kb" ] && [ -n "$late_kb" ] || fail "too few memory samples (a run this fast cannot be judged)"
[ $((late_kb - warm_kb)) -le "$limit_kb" ] ||
  fail "resident memory grew by $((late_kb - warm_kb)) kB (limit $limit_kb kB)"
