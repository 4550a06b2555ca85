#!/usr/bin/env bash
# Same inputs, same game: runs the headless game from fresh data directories and checks that
# every run ends alike (the level's outcome line, the state hash, the stored data).
#   same-game.sh runs GAME SCRIPT SCENE THREADS...
#       one run of the QA script per physics thread count given
#   same-game.sh replay GAME SCRIPT SCENE THREADS...
#       records a run of the QA script, then replays the recording once per thread count
# SCENE "-" starts at the splash screen.
set -uo pipefail
mode="$1"; game="$2"; script="$3"; scene="$4"; shift 4
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
scene_args=()
[ "$scene" != "-" ] && scene_args=(--scene "$scene")

# The stored entries of a data directory, one a line, in key order.
stored() {
  python3 - "$1/player.db" <<'PY'
import sqlite3, sys
for key, kind, value in sqlite3.connect(sys.argv[1]).execute("SELECT key, kind, value FROM entries ORDER BY key"):
    print(key, kind, value)
PY
}

# Runs the game in a fresh data directory; prints what a run must repeat.
run() {
  local name="$1"; shift
  local data="$work/$name"
  local log
  log="$("$game" --headless --log-level info --data-dir "$data" "$@" 2>&1)"
  local code=$?
  if [ $code -ne 0 ]; then echo "run $name failed ($code):"; echo "$log"; return 1; fi
  {
    grep -oE "Level [0-9]+ (completed|failed) after .*" <<<"$log"
    grep -oE "State hash: [0-9a-f]+" <<<"$log"
    stored "$data"
  } >"$work/$name.outcome"
}

names=()
if [ "$mode" = "replay" ]; then
  # An uneven frame time the replay must take from the file (a headless run defaults to 1/60 s).
  run recorded "${scene_args[@]}" --script "$script" --physics-threads 1 --frame-time 0.025 \
    --record "$work/input.txt" || exit 1
  names+=(recorded)
  for t in "$@"; do
    run "replay-$t" --replay "$work/input.txt" --physics-threads "$t" || exit 1
    names+=("replay-$t")
  done
else
  i=0
  for t in "$@"; do
    i=$((i + 1))
    run "run$i-threads$t" "${scene_args[@]}" --script "$script" --physics-threads "$t" || exit 1
    names+=("run$i-threads$t")
  done
fi

first="${names[0]}"
grep -q "State hash" "$work/$first.outcome" || { echo "no state hash in the log of $first"; exit 1; }
cat "$work/$first.outcome"
status=0
for n in "${names[@]:1}"; do
  if ! diff -u "$work/$first.outcome" "$work/$n.outcome"; then
    echo "$n ended differently from $first"
    status=1
  fi
done
[ $status -eq 0 ] && echo "${#names[@]} runs ended alike"
exit $status
