#!/usr/bin/env bash
# Runs one console script headless on a fresh profile and compares its answers with the expected
# ones (`log` lines are left out of the comparison). A script's first lines may hold
# `# args: ...` (extra program options), `# exit: N` (the expected exit status, 0 by default)
# and `# next: OTHER.next`, a second launch on the same profile whose answers are compared too
# (a .next script runs only behind the script that names it).
set -uo pipefail
bin="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

run_one() {
local script="$1"
local expected="${script%.*}.expected"

args=$(sed -n 's/^# args: //p' "$script" | head -n 1)
want_status=$(sed -n 's/^# exit: //p' "$script" | head -n 1)
want_status="${want_status:-0}"

# shellcheck disable=SC2086
XDG_CONFIG_HOME="$work/config" DOGWATCH_SETTINGS= "$bin" --headless --profile "$work/profile.db" $args --script "$script" > "$work/out.txt" 2> "$work/err.txt"
status=$?
grep -v '^log ' "$work/out.txt" > "$work/answers.txt"
if ! diff -u "$expected" "$work/answers.txt"; then
  echo "--- stderr:"; cat "$work/err.txt"
  exit 1
fi
if [[ "$status" != "$want_status" ]]; then
  echo "exit status $status, expected $want_status"; cat "$work/err.txt"
  exit 1
fi
next=$(sed -n 's/^# next: //p' "$script" | head -n 1)
if [[ -n "$next" ]]; then run_one "$(dirname "$script")/$next"; fi
}

run_one "$2"
