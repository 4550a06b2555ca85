#!/usr/bin/env bash
# Runs one QA script against the headless game with a fresh data directory.
# Usage: run-qa.sh GAME SCRIPT [expect-fail LINE]
#   expect-fail LINE: the script must fail, and the failure must name SCRIPT:LINE.
set -uo pipefail
game="$1"; script="$2"; mode="${3:-pass}"; line="${4:-}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
scene_args=()
[ -n "${IRONSTRIDE_QA_SCENE:-}" ] && scene_args=(--scene "$IRONSTRIDE_QA_SCENE")
output="$("$game" --headless --log-level warn --data-dir "$data" "${scene_args[@]}" --script "$script" 2>&1)"
code=$?
if [ "$mode" = "expect-fail" ]; then
  if [ $code -eq 0 ]; then echo "expected $script to fail, it passed"; echo "$output"; exit 1; fi
  if ! grep -q "$(basename "$script"):$line:" <<<"$output"; then
    echo "expected the failure to name $(basename "$script"):$line; output was:"; echo "$output"; exit 1
  fi
  exit 0
fi
[ $code -eq 0 ] || { echo "$output"; exit $code; }
